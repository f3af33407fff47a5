// The unscaled copy, the fast paths it takes, and the fill.
#include "media/fast_paths.h"
#include "media/masked_copy.h"
#include "media/opaque_runs.h"
#include "media/plain_copy.h"

#include <cstring>

namespace {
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

// W > 0 is the width known when compiled, so a row is a few fixed moves; 0 takes it from r.
template <int32_t W> void copy_rows(Rows r) {
    const int32_t w = W > 0 ? W : r.width;
    for (int32_t row = 0; row < r.height; ++row, r.s += r.src_pitch, r.d += r.dst_pitch) {
        const uint8_t kind = r.keyed ? r.keyed[row] : (uint8_t)ROW_KEY_FREE;
        if (kind == ROW_RUNS && r.runs)
            copy_runs(r.d, r.s, r.runs + r.run_first[row], r.runs + r.run_first[row + 1], r.left,
                      r.left + w);
        else if (kind != ROW_KEY_FREE)
            copy_keyed_row(r.d, r.s, w, r.key);
        else if (W > 0 || w >= 64)
            std::memcpy(r.d, r.s, (size_t)w);
        else
            copy_row(r.d, r.s, w);
    }
}
} // namespace

BlitResult surface_blit_fast(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                             int32_t left, int32_t top, int32_t right, int32_t bottom,
                             bool use_key) {
    if (dst->lost || src->lost) return BLIT_SURFACE_LOST;
    if (left >= right || top >= bottom || !inside(src, left, top, right, bottom))
        return BLIT_REJECTED;
    int32_t w = right - left, h = bottom - top;
    if (!inside(dst, x, y, (int64_t)x + w, (int64_t)y + h)) return BLIT_REJECTED;

    Rows r{dst->pixels + (size_t)y * dst->pitch + x,
           src->pixels + (size_t)top * src->pitch + left,
           (size_t)dst->pitch,
           (size_t)src->pitch,
           w,
           h,
           nullptr,
           0,
           nullptr,
           nullptr,
           0};
    const bool keyed = use_key && src->color_key <= 255;
    if (keyed) {
        r.keyed = src->keyed_rows + top;
        r.key = (uint8_t)src->color_key;
    }
    // The one copy that may overlap itself: a surface onto itself, which the fast paths, reading
    // the source ahead of the target, do not take.
    if (src == dst) {
        plain_copy_rows(r);
        return BLIT_OK;
    }
    if (keyed && surface_fast_path(FAST_MASKED_STORES) && masked_stores_available()) {
        copy_rows_masked(r);
        return BLIT_OK;
    }
    // The runs are found on the first copy that can use them, so that a sprite loaded and
    // never drawn wide (the solver draws nothing) costs no scan: found once, as the pixels are
    // final once the key is set.
    if (keyed && w >= RUN_MIN_WIDTH && surface_fast_path(FAST_OPAQUE_RUNS)) {
        if (!src->runs) find_runs(const_cast<PlatformSurface*>(src), r.key);
        if (src->runs) {
            r.runs = src->runs;
            r.run_first = src->run_first + top;
            r.left = left;
        }
    }
    if (!r.runs && !surface_fast_path(FAST_FIXED_WIDTHS)) {
        plain_copy_rows(r);
        return BLIT_OK;
    }
    // The background squares, the tiles, the frame and the balloon, and the font's glyphs.
    switch (w) {
    case 40:
        copy_rows<40>(r);
        break;
    case 48:
        copy_rows<48>(r);
        break;
    case 30:
        copy_rows<30>(r);
        break;
    default:
        copy_rows<0>(r);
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
