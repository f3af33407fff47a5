/*
 * Walks rows by pitch or stride to copy, stretch or convert 8-bit pixels; nothing is clipped, so
 * rectangles must already lie inside their surfaces.
 */
#include "media/plain_copy.h"

#include <cstring>

void plain_copy_rows(Rows r) {
    for (int32_t row = 0; row < r.height; ++row, r.s += r.src_pitch, r.d += r.dst_pitch) {
        if (r.keyed)
            copy_keyed_row(r.d, r.s, r.width, r.key);
        else
            std::memmove(r.d, r.s, (size_t)r.width);
    }
}

void plain_stretch(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                   SurfaceRect from) {
    int32_t dw = to.right - to.left, dh = to.bottom - to.top;
    int32_t sw = from.right - from.left, sh = from.bottom - from.top;
    // The target rectangle must not be empty, as its sides divide here. Stretching 2 pixels to 4
    // steps by 0.5 from 0.25, so the samples 0.25, 0.75, 1.25 and 1.75 take columns 0, 0, 1, 1.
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
            // A key above 255 equals no byte, so such a surface is drawn whole.
            if (p != key) d[i] = p;
        }
    }
}

void plain_convert(const PlatformSurface* src, const uint32_t lookup[256], uint32_t* dst,
                   int32_t dst_stride) {
    const uint8_t* s = src->pixels;
    // The source advances in bytes, the target in 32-bit pixels.
    for (int32_t row = 0; row < src->height; ++row, s += src->pitch, dst += dst_stride)
        for (int32_t i = 0; i < src->width; ++i)
            dst[i] = lookup[s[i]];
}
