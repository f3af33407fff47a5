// Surfaces made, keyed, lost and restored, and released; the list of the live ones.
#include "media/surface.h"
#include "media/opaque_runs.h"
#include "media/surface_caches.h"

#include <cstdlib>
#include <cstring>

namespace {
PlatformSurface* g_live; // head of the list of live surfaces
} // namespace

PlatformSurface* surface_create(int32_t width, int32_t height) {
    // Rows are padded to 4 bytes, as display memory is. The side limit only keeps the sizes
    // far from overflowing; memory is the real limit.
    if (width < 1 || height < 1 || width > (1 << 20) || height > (1 << 20)) return nullptr;
    int32_t pitch = (width + 3) & ~3;
    auto* s = static_cast<PlatformSurface*>(std::calloc(1, sizeof(PlatformSurface)));
    if (!s) return nullptr;
    s->pixels = static_cast<uint8_t*>(std::calloc((size_t)pitch * (size_t)height, 1));
    s->keyed_rows = static_cast<uint8_t*>(std::calloc((size_t)height, 1));
    if (!s->pixels || !s->keyed_rows) {
        std::free(s->pixels);
        std::free(s->keyed_rows);
        std::free(s);
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->pitch = pitch;
    s->color_key = 0xFFFFFFFF;
    s->next = g_live;
    if (g_live) g_live->prev = s;
    g_live = s;
    return s;
}

void surface_release(PlatformSurface* surface) {
    if (!surface) return;
    caches_forget(surface);
    forget_runs(surface);
    if (surface->prev)
        surface->prev->next = surface->next;
    else
        g_live = surface->next;
    if (surface->next) surface->next->prev = surface->prev;
    std::free(surface->pixels);
    std::free(surface->keyed_rows);
    std::free(surface);
}

void surface_set_color_key(PlatformSurface* surface, uint32_t key) {
    caches_forget(surface);
    surface->color_key = key;
    forget_runs(surface);
    for (int32_t row = 0; row < surface->height; ++row) {
        const uint8_t* p = surface->pixels + (size_t)row * surface->pitch;
        const bool keyed = key <= 255 && std::memchr(p, (int)key, (size_t)surface->width);
        surface->keyed_rows[row] = keyed ? ROW_KEYED : ROW_KEY_FREE;
    }
}

void surfaces_mark_lost() {
    for (PlatformSurface* s = g_live; s; s = s->next)
        s->lost = true;
}

void surface_restore(PlatformSurface* surface) {
    caches_forget(surface);
    surface->lost = false;
}

void surfaces_forget_runs() {
    for (PlatformSurface* s = g_live; s; s = s->next)
        forget_runs(s);
}
