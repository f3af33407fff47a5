// The conversion of a surface into 32-bit pixels for the screen.
#include "media/fast_paths.h"
#include "media/plain_copy.h"
#include "media/surface_caches.h"

#include <bit>
#include <cstring>

namespace {
// Two pixels at a time through the table of every pair of palette indices (512 KiB), which
// halves the table look-ups of a frame. A change of one lookup entry rewrites only the 512
// pairs that hold it.
void refresh_pairs(PixelPairs& k, const uint32_t lookup[256]) {
    bool changed[256];
    bool any = false;
    for (int i = 0; i < 256; ++i) {
        changed[i] = lookup[i] != k.lookup[i];
        k.lookup[i] = lookup[i];
        any = any || changed[i];
    }
    if (!any) return;
    for (int i = 0; i < 256; ++i) {
        if (!changed[i]) continue;
        for (int j = 0; j < 256; ++j) {
            k.pairs[i | j << 8] = k.lookup[i] | (uint64_t)k.lookup[j] << 32;
            k.pairs[j | i << 8] = k.lookup[j] | (uint64_t)k.lookup[i] << 32;
        }
    }
}
} // namespace

static_assert(std::endian::native == std::endian::little, "pairs are read as little-endian words");

void surface_convert(const PlatformSurface* src, const uint32_t lookup[256], uint32_t* dst,
                     int32_t dst_stride) {
    if (!surface_fast_path(FAST_PIXEL_PAIRS)) {
        plain_convert(src, lookup, dst, dst_stride);
        return;
    }
    PixelPairs& k = g_surface_caches.pairs;
    refresh_pairs(k, lookup);
    const int32_t pairs = src->width / 2;
    const uint8_t* s = src->pixels;
    for (int32_t row = 0; row < src->height; ++row, s += src->pitch, dst += dst_stride) {
        for (int32_t i = 0; i < pairs; ++i) {
            uint16_t two;
            std::memcpy(&two, s + 2 * i, sizeof two);
            std::memcpy(dst + 2 * i, &k.pairs[two], sizeof(uint64_t));
        }
        if (src->width & 1) dst[src->width - 1] = lookup[s[src->width - 1]];
    }
}
