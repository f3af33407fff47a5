// The sprite table: bitmaps loaded into off-screen surfaces of palette indices, each with
// magenta as its transparent colour.
#include "display/bitmap_cache.h"
#include "display/display.h"
#include "display/display_state.h"
#include "media/surface.h"
#include "platform/data_file.h"

#include <cstring>
#include <string>

SpriteSlot g_sprites[SPRITE_SLOTS];

bool load_sprite(SpriteSlot* slot, const char* path) {
    // The path may be the slot's own (a reload after a loss), and a longer one than the slot
    // can store could not be reloaded.
    char stored[sizeof slot->path];
    const size_t length = std::strlen(path);
    if (length < sizeof stored) std::memcpy(stored, path, length + 1);
    // A loaded slot is released first, so that no surface is ever left behind.
    release_sprite(slot);
    if (length >= sizeof stored) {
        report_load_failure(path, "path too long");
        return false;
    }

    CachedBitmap bitmap;
    std::string why;
    if (!cached_bitmap(stored, &bitmap, &why)) {
        report_load_failure(stored, why);
        return false;
    }
    PlatformSurface* surface = surface_create(bitmap.width, bitmap.height);
    if (!surface) return false;
    for (int32_t y = 0; y < bitmap.height; ++y)
        std::memcpy(surface->pixels + (size_t)y * surface->pitch,
                    bitmap.indices + (size_t)y * bitmap.width, (size_t)bitmap.width);

    slot->surface = surface;
    std::memcpy(slot->path, stored, length + 1);
    set_color_key(slot, 0xFF00FF);
    slot->width = (uint32_t)surface->width;
    slot->height = (uint32_t)surface->height;
    slot->pitch = surface->pitch;
    return true;
}

void release_sprite(SpriteSlot* slot) {
    surface_release(slot->surface);
    slot->surface = nullptr;
}

void set_color_key(SpriteSlot* slot, uint32_t colour) {
    slot->color_key = colour;
    if (slot->surface) surface_set_color_key(slot->surface, color_to_pixel(slot->surface, colour));
}

// The pixel value a colour gets in a surface: the same mapping as the bitmaps' pixels. It is
// computed, not probed through the surface, so the bitmap's top-left pixel is never touched.
uint32_t color_to_pixel(PlatformSurface* surface, uint32_t colour) {
    if (!surface || surface->lost) return 0xFFFFFFFF;
    return palette_index_of(colour);
}
