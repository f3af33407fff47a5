#include "media/opaque_runs.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// The width of row, in pixels, that pays for one run: below it a select of every pixel costs less.
constexpr int64_t RUN_PIXELS = 32;

// One opaque run of n >= 1 pixels in at most a few fixed moves; the moves of a run may overlap
// one another, as they write the same bytes.
inline void copy_run(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n >= 16) {
        for (int32_t i = 0; i + 16 < n; i += 16)
            std::memcpy(d + i, s + i, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        d[0] = s[0];
        if (n > 1) d[1] = s[1];
        if (n > 2) d[2] = s[2];
    }
}
} // namespace

[[gnu::noinline]] void copy_runs(uint8_t* d, const uint8_t* s, const SurfaceRun* run,
                                 const SurfaceRun* end, int32_t left, int32_t right) {
    while (run < end && run->end <= left)
        ++run;
    for (; run < end && run->start < right; ++run) {
        const int32_t a = run->start > left ? run->start : left;
        const int32_t b = run->end < right ? run->end : right;
        copy_run(d + (a - left), s + (a - left), b - a);
    }
}

void find_runs(PlatformSurface* surface, uint8_t key) {
    const int32_t w = surface->width, h = surface->height;
    int64_t count = 0;
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* p = surface->pixels + (size_t)row * surface->pitch;
        for (int32_t i = 0; i < w; ++i)
            count += p[i] != key && (i == 0 || p[i - 1] == key);
    }
    if (count > INT32_MAX) return;
    auto* runs =
        static_cast<SurfaceRun*>(std::malloc((size_t)(count ? count : 1) * sizeof(SurfaceRun)));
    auto* first = static_cast<int32_t*>(std::malloc(((size_t)h + 1) * sizeof(int32_t)));
    if (!runs || !first) {
        std::free(runs);
        std::free(first);
        return;
    }
    int32_t n = 0;
    for (int32_t row = 0; row < h; ++row) {
        first[row] = n;
        const uint8_t* p = surface->pixels + (size_t)row * surface->pitch;
        for (int32_t i = 0; i < w;) {
            while (i < w && p[i] == key)
                ++i;
            if (i == w) break;
            const int32_t start = i;
            while (i < w && p[i] != key)
                ++i;
            runs[n++] = SurfaceRun{start, i};
        }
        // A keyed row of few runs is copied run by run; one of many short runs pixel by pixel.
        if (surface->keyed_rows[row] && (int64_t)(n - first[row]) * RUN_PIXELS <= w)
            surface->keyed_rows[row] = ROW_RUNS;
    }
    first[h] = n;
    surface->runs = runs;
    surface->run_first = first;
}

void forget_runs(PlatformSurface* surface) {
    if (!surface->runs) return;
    for (int32_t row = 0; row < surface->height; ++row)
        if (surface->keyed_rows[row] == ROW_RUNS) surface->keyed_rows[row] = ROW_KEYED;
    std::free(surface->runs);
    std::free(surface->run_first);
    surface->runs = nullptr;
    surface->run_first = nullptr;
}
