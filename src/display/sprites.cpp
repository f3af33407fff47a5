// The sprite table: bitmaps loaded into off-screen surfaces of palette indices, each with
// magenta as its transparent colour.
#include "display/display.h"
#include "display/display_state.h"
#include "media/bmp_reader.h"
#include "media/surface.h"
#include "platform/data_file.h"
#include "platform/screen.h"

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

    std::string why;
    FILE* file = open_data_file(stored, "rb", &why);
    BmpImage image{};
    const bool read = file && bmp_read(file, &image, &why);
    if (file) std::fclose(file);
    if (!read) {
        report_load_failure(stored, why);
        return false;
    }
    // Wider bitmaps keep their left 640 columns.
    const int32_t width = image.width < SCREEN_WIDTH ? image.width : SCREEN_WIDTH;
    const int32_t height = image.height < 0 ? -image.height : image.height;
    PlatformSurface* surface = surface_create(width, height);
    if (!surface) {
        bmp_free(&image);
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* from = image.colours + (size_t)y * image.width;
        uint8_t* to = surface->pixels + (size_t)y * surface->pitch;
        for (int32_t x = 0; x < width; ++x)
            to[x] = palette_index_of(from[x]);
    }
    bmp_free(&image);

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
