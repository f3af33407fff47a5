// Grids of copies of one rectangle, edge to edge, and the band kept of the last screen-wide one.
#include "media/fast_paths.h"
#include "media/surface_caches.h"
#include "media/surface_copies.h"

#include <cstdlib>
#include <cstring>

namespace {
// A row of w pixels written once at d, then doubled across until it spans span pixels.
void copy_across(uint8_t* d, const uint8_t* s, int32_t w, int64_t span) {
    std::memcpy(d, s, (size_t)w);
    for (int64_t done = w; done < span; done *= 2)
        std::memcpy(d + done, d, (size_t)(done < span - done ? done : span - done));
}

// One band of a grid: each of src's rows doubled across columns copies, pitch bytes apart.
void draw_band(uint8_t* d, size_t pitch, const PlatformSurface* src, SurfaceRect from,
               int32_t columns) {
    const int32_t w = from.right - from.left;
    for (int32_t row = from.top; row < from.bottom; ++row, d += pitch)
        copy_across(d, src->pixels + (size_t)row * src->pitch + from.left, w, (int64_t)w * columns);
}

// The kept band of this grid, drawn when it is not the last one; null when out of memory or
// when no band is kept.
const uint8_t* kept_band(const PlatformSurface* src, SurfaceRect from, int32_t columns,
                         size_t bytes) {
    if (!surface_fast_path(FAST_KEPT_BAND)) return nullptr;
    BandCopy& k = g_surface_caches.band;
    if (k.src == src && k.from == from && k.columns == columns) return k.pixels;
    k.src = nullptr;
    if (k.bytes != bytes) {
        std::free(k.pixels);
        k.bytes = 0;
        k.pixels = static_cast<uint8_t*>(std::malloc(bytes));
        if (!k.pixels) return nullptr;
        k.bytes = bytes;
    }
    const int32_t w = from.right - from.left;
    draw_band(k.pixels, (size_t)w * columns, src, from, columns);
    k.src = src;
    k.from = from;
    k.columns = columns;
    return k.pixels;
}
} // namespace

BlitResult surface_blit_grid(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                             SurfaceRect from, int32_t columns, int32_t rows) {
    if (dst->lost || src->lost) return BLIT_SURFACE_LOST;
    if (!usable(from, src) || columns < 1 || rows < 1 || src == dst) return BLIT_REJECTED;
    const int32_t w = from.right - from.left, h = from.bottom - from.top;
    const int64_t span = (int64_t)w * columns;
    if (!inside(dst, x, y, x + span, y + (int64_t)h * rows)) return BLIT_REJECTED;
    const bool use_key = src->color_key <= 255;
    const uint8_t key = (uint8_t)src->color_key;
    const size_t dst_pitch = (size_t)dst->pitch, band = (size_t)h * dst_pitch;
    // Bands as wide as the target's rows lie end to end in memory: with no key pixel to show
    // through, the first band is drawn and doubled down in a few long copies.
    bool whole_bands = span == (int64_t)dst_pitch;
    for (int32_t row = 0; row < h && whole_bands; ++row)
        whole_bands = !(use_key && src->keyed_rows[from.top + row]);
    if (whole_bands) {
        uint8_t* top = dst->pixels + (size_t)y * dst_pitch;
        if (const uint8_t* kept = kept_band(src, from, columns, band)) {
            for (int32_t r = 0; r < rows; ++r)
                std::memcpy(top + (size_t)r * band, kept, band);
            return BLIT_OK;
        }
        draw_band(top, dst_pitch, src, from, columns);
        const size_t all = band * (size_t)rows;
        for (size_t done = band; done < all; done *= 2)
            std::memcpy(top + done, top, done < all - done ? done : all - done);
        return BLIT_OK;
    }
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* s = src->pixels + (size_t)(from.top + row) * src->pitch + from.left;
        uint8_t* first = dst->pixels + (size_t)(y + row) * dst_pitch + x;
        if (use_key && src->keyed_rows[from.top + row]) {
            // Each copy shows what lies under its key pixels.
            for (int32_t r = 0; r < rows; ++r)
                for (int32_t c = 0; c < columns; ++c)
                    copy_keyed_row(first + r * band + (size_t)c * w, s, w, key);
            continue;
        }
        // The row of the first band doubled across, then copied into every band below.
        copy_across(first, s, w, span);
        for (int32_t r = 1; r < rows; ++r)
            std::memcpy(first + r * band, first, (size_t)span);
    }
    return BLIT_OK;
}
