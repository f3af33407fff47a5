// What the files of the copies share: the rows of one copy, the keyed row, the rectangle checks.
#pragma once

#include "media/surface.h"

#include <cstddef>
#include <cstdint>

// The rows of one copy, with the surfaces' fields taken into locals once: the stores through
// the pixel pointers may alias anything, so fields read in the loop would be read every row.
struct Rows {
    uint8_t* d;
    const uint8_t* s;
    size_t dst_pitch, src_pitch;
    int32_t width, height;
    const uint8_t* keyed; // per row, a RowKind; null for an unkeyed copy
    uint8_t key;
    // For rows copied by runs: the source's runs, row r's from run_first[r], and its columns.
    const SurfaceRun* runs;
    const int32_t* run_first;
    int32_t left;
};

// A row with key pixels: every pixel taken from the source unless it is the key, a loop the
// compiler turns into compares and blends of many pixels at once.
inline void copy_keyed_row(uint8_t* d, const uint8_t* s, int32_t n, uint8_t key) {
    for (int32_t i = 0; i < n; ++i)
        d[i] = s[i] == key ? d[i] : s[i];
}

inline bool inside(const PlatformSurface* s, int64_t left, int64_t top, int64_t right,
                   int64_t bottom) {
    return left >= 0 && top >= 0 && right <= s->width && bottom <= s->height;
}

inline bool usable(SurfaceRect r, const PlatformSurface* s) {
    return r.left < r.right && r.top < r.bottom && inside(s, r.left, r.top, r.right, r.bottom);
}
