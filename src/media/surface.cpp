#include "media/surface.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {
PlatformSurface* g_live; // head of the list of live surfaces

bool inside(const PlatformSurface* s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return left >= 0 && top >= 0 && right <= s->width && bottom <= s->height;
}

bool usable(SurfaceRect r, const PlatformSurface* s) {
    return r.left < r.right && r.top < r.bottom && inside(s, r.left, r.top, r.right, r.bottom);
}

// Sprite rows are short (40 and 48 pixels for the background and the tiles), so they are
// copied in fixed-size pieces the compiler turns into plain moves, not a library call per row.
inline void copy_row(uint8_t* d, const uint8_t* s, int32_t n) {
    int32_t i = 0;
    for (; i + 16 <= n; i += 16)
        std::memcpy(d + i, s + i, 16);
    if (i + 8 <= n) {
        std::memcpy(d + i, s + i, 8);
        i += 8;
    }
    for (; i < n; ++i)
        d[i] = s[i];
}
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
    surface->color_key = key;
    for (int32_t row = 0; row < surface->height; ++row) {
        const uint8_t* p = surface->pixels + (size_t)row * surface->pitch;
        surface->keyed_rows[row] =
            key <= 255 && std::memchr(p, (int)key, (size_t)surface->width) != nullptr;
    }
}

BlitResult surface_blit_fast(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                             int32_t left, int32_t top, int32_t right, int32_t bottom,
                             bool use_key) {
    if (dst->lost || src->lost) return BLIT_SURFACE_LOST;
    if (left >= right || top >= bottom || !inside(src, left, top, right, bottom))
        return BLIT_REJECTED;
    int32_t w = right - left, h = bottom - top;
    if (!inside(dst, x, y, (int64_t)x + w, (int64_t)y + h)) return BLIT_REJECTED;

    const uint8_t* s = src->pixels + (size_t)top * src->pitch + left;
    uint8_t* d = dst->pixels + (size_t)y * dst->pitch + x;
    if (!use_key || src->color_key > 255) {
        for (int32_t row = 0; row < h; ++row, s += src->pitch, d += dst->pitch)
            std::memmove(d, s, (size_t)w);
        return BLIT_OK;
    }
    const uint8_t key = (uint8_t)src->color_key;
    for (int32_t row = 0; row < h; ++row, s += src->pitch, d += dst->pitch) {
        if (!src->keyed_rows[top + row]) {
            copy_row(d, s, w);
            continue;
        }
        for (int32_t i = 0; i < w; ++i)
            d[i] = s[i] == key ? d[i] : s[i];
    }
    return BLIT_OK;
}

BlitResult surface_blit_stretch(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                                SurfaceRect from) {
    if (dst->lost || src->lost) return BLIT_SURFACE_LOST;
    if (!usable(to, dst) || !usable(from, src)) return BLIT_REJECTED;
    int32_t dw = to.right - to.left, dh = to.bottom - to.top;
    int32_t sw = from.right - from.left, sh = from.bottom - from.top;
    // Each target pixel takes the source pixel under its centre, stepped in 32.32 fixed point.
    uint64_t step_x = ((uint64_t)sw << 32) / (uint64_t)dw;
    uint64_t step_y = ((uint64_t)sh << 32) / (uint64_t)dh;
    uint32_t key = src->color_key;
    uint64_t fy = step_y / 2;
    for (int32_t row = 0; row < dh; ++row, fy += step_y) {
        const uint8_t* s =
            src->pixels + (size_t)(from.top + (int32_t)(fy >> 32)) * src->pitch + from.left;
        uint8_t* d = dst->pixels + (size_t)(to.top + row) * dst->pitch + to.left;
        uint64_t fx = step_x / 2;
        for (int32_t i = 0; i < dw; ++i, fx += step_x) {
            uint8_t p = s[fx >> 32];
            if (p != key) d[i] = p;
        }
    }
    return BLIT_OK;
}

BlitResult surface_fill(PlatformSurface* dst, SurfaceRect rect, uint32_t value) {
    if (dst->lost) return BLIT_SURFACE_LOST;
    if (!usable(rect, dst)) return BLIT_REJECTED;
    uint8_t* d = dst->pixels + (size_t)rect.top * dst->pitch + rect.left;
    for (int32_t row = rect.top; row < rect.bottom; ++row, d += dst->pitch)
        std::memset(d, (int)(value & 0xFF), (size_t)(rect.right - rect.left));
    return BLIT_OK;
}

void surfaces_mark_lost() {
    for (PlatformSurface* s = g_live; s; s = s->next)
        s->lost = true;
}

void surface_restore(PlatformSurface* surface) {
    surface->lost = false;
}

// Two pixels at a time through a table of every pair of palette indices (512 KiB), which halves
// the table look-ups of a frame. The table follows the lookup entry by entry: a change of one
// palette entry rewrites only the 512 pairs that hold it. All zero matches an all-black lookup.
namespace {
uint32_t g_pair_lookup[256];
uint64_t g_pairs[65536]; // first pixel in the low byte of the index and the low half

void refresh_pairs(const uint32_t lookup[256]) {
    bool changed[256];
    bool any = false;
    for (int i = 0; i < 256; ++i) {
        changed[i] = lookup[i] != g_pair_lookup[i];
        g_pair_lookup[i] = lookup[i];
        any = any || changed[i];
    }
    if (!any) return;
    for (int i = 0; i < 256; ++i) {
        if (!changed[i]) continue;
        for (int j = 0; j < 256; ++j) {
            g_pairs[i | j << 8] = g_pair_lookup[i] | (uint64_t)g_pair_lookup[j] << 32;
            g_pairs[j | i << 8] = g_pair_lookup[j] | (uint64_t)g_pair_lookup[i] << 32;
        }
    }
}
} // namespace

static_assert(std::endian::native == std::endian::little, "pairs are read as little-endian words");

void surface_convert(const PlatformSurface* src, const uint32_t lookup[256], uint32_t* dst,
                     int32_t dst_stride) {
    refresh_pairs(lookup);
    const int32_t pairs = src->width / 2;
    const uint8_t* s = src->pixels;
    for (int32_t row = 0; row < src->height; ++row, s += src->pitch, dst += dst_stride) {
        for (int32_t i = 0; i < pairs; ++i) {
            uint16_t two;
            std::memcpy(&two, s + 2 * i, sizeof two);
            std::memcpy(dst + 2 * i, &g_pairs[two], sizeof(uint64_t));
        }
        if (src->width & 1) dst[src->width - 1] = lookup[s[src->width - 1]];
    }
}
