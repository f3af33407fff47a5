#include "media/surface.h"

#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SKYFRAME_MASKED_STORES 1
#endif

namespace {
PlatformSurface* g_live; // head of the list of live surfaces
bool g_masked_stores = true;

// The last stretch, kept: the title draws its doubled backdrop every tick. A sprite's pixels are
// final once its key is set, so the copy stays good until its source is keyed again, restored
// or released. Where the stretch skips a key pixel the copy holds the key, and it is drawn with
// the key: the same pixels as stretching again.
struct StretchCopy {
    const PlatformSurface* src; // null when nothing is kept
    SurfaceRect from;
    PlatformSurface* copy; // the stretched rectangle, its size that of the target
};
StretchCopy g_stretch;

// The last screen-wide band of a grid, kept on the same terms: the map's background is the same
// band every tick, drawn in a few long copies of it.
struct BandCopy {
    const PlatformSurface* src; // null when nothing is kept
    SurfaceRect from;
    int32_t columns;
    uint8_t* pixels; // the band's rows end to end
    size_t bytes;
};
BandCopy g_band;

// Drops what is kept of src once its pixels may change.
void forget_kept(const PlatformSurface* src) {
    if (g_stretch.src == src) g_stretch.src = nullptr;
    if (g_band.src == src) g_band.src = nullptr;
}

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

// A row with key pixels: every pixel taken from the source unless it is the key, a loop the
// compiler turns into compares and blends of many pixels at once.
inline void copy_keyed_row(uint8_t* d, const uint8_t* s, int32_t n, uint8_t key) {
    for (int32_t i = 0; i < n; ++i)
        d[i] = s[i] == key ? d[i] : s[i];
}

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

// The part in [left, right) of a row's opaque runs [run, end), to d (which stands for column
// left): the key pixels between the runs are neither read nor written.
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

// The width of row, in pixels, that pays for one run: below it a select of every pixel costs less.
constexpr int64_t RUN_PIXELS = 32;
// Copies as narrow as a tile are done sooner by a select of every pixel than by runs of varying
// length, whose copies branch on the length.
constexpr int32_t RUN_MIN_WIDTH = 64;

// Finds the opaque runs of every row for the key (at most 255); leaves none when out of memory.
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
    std::free(surface->runs);
    std::free(surface->run_first);
    surface->runs = nullptr;
    surface->run_first = nullptr;
}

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
#ifdef SKYFRAME_MASKED_STORES
// Processors with byte-masked stores write a keyed copy's opaque pixels 64 at a time and never
// read the target, which a select must do first: a row of a tile is one load and one store.
// The masked load reads nothing past the row's end.
[[gnu::target("avx512bw")]] void copy_rows_masked(Rows r) {
    const __m512i key = _mm512_set1_epi8((char)r.key);
    // The last piece of a row holds 1 to 64 pixels.
    const int32_t whole = (r.width - 1) / 64 * 64;
    const __mmask64 last = ~0ull >> (64 - (r.width - whole));
    for (int32_t row = 0; row < r.height; ++row, r.s += r.src_pitch, r.d += r.dst_pitch) {
        for (int32_t i = 0; i < whole; i += 64) {
            const __m512i p = _mm512_loadu_si512(r.s + i);
            _mm512_mask_storeu_epi8(r.d + i, _mm512_cmpneq_epi8_mask(p, key), p);
        }
        const __m512i p = _mm512_maskz_loadu_epi8(last, r.s + whole);
        _mm512_mask_storeu_epi8(r.d + whole, _mm512_mask_cmpneq_epi8_mask(last, p, key), p);
    }
}
#endif
} // namespace

void surface_use_masked_stores(bool use) {
    g_masked_stores = use;
}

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
    forget_kept(surface);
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
    forget_kept(surface);
    surface->color_key = key;
    forget_runs(surface);
    for (int32_t row = 0; row < surface->height; ++row) {
        const uint8_t* p = surface->pixels + (size_t)row * surface->pitch;
        const bool keyed = key <= 255 && std::memchr(p, (int)key, (size_t)surface->width);
        surface->keyed_rows[row] = keyed ? ROW_KEYED : ROW_KEY_FREE;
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
    if (!use_key || src->color_key > 255) {
        // The one copy that may overlap itself: a surface onto itself.
        if (src == dst) {
            for (int32_t row = 0; row < h; ++row, r.s += r.src_pitch, r.d += r.dst_pitch)
                std::memmove(r.d, r.s, (size_t)w);
            return BLIT_OK;
        }
    } else {
        r.keyed = src->keyed_rows + top;
        r.key = (uint8_t)src->color_key;
#ifdef SKYFRAME_MASKED_STORES
        if (src != dst && g_masked_stores && __builtin_cpu_supports("avx512bw")) {
            copy_rows_masked(r);
            return BLIT_OK;
        }
#endif
        // Runs read the source a run at a time: not for a copy onto the same surface.
        // The runs are found on the first copy that can use them, so that a sprite loaded and
        // never drawn wide (the solver draws nothing) costs no scan: found once, as the pixels are
        // final once the key is set.
        if (src != dst && w >= RUN_MIN_WIDTH && !src->runs)
            find_runs(const_cast<PlatformSurface*>(src), r.key);
        if (src != dst && w >= RUN_MIN_WIDTH && src->runs) {
            r.runs = src->runs;
            r.run_first = src->run_first + top;
            r.left = left;
        }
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

// The kept band of this grid, drawn when it is not the last one; null when out of memory.
const uint8_t* kept_band(const PlatformSurface* src, SurfaceRect from, int32_t columns,
                         size_t bytes) {
    BandCopy& k = g_band;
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

namespace {
// Each target pixel takes the source pixel under its centre, stepped in 32.32 fixed point.
void stretch_rows(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                  SurfaceRect from) {
    int32_t dw = to.right - to.left, dh = to.bottom - to.top;
    int32_t sw = from.right - from.left, sh = from.bottom - from.top;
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
}

// The kept copy for this stretch, made when it is not the last one; null when out of memory.
const PlatformSurface* stretched(const PlatformSurface* src, SurfaceRect from, int32_t w,
                                 int32_t h) {
    StretchCopy& k = g_stretch;
    const bool same = k.src == src && k.from == from && k.copy && k.copy->width == w &&
                      k.copy->height == h && !k.copy->lost;
    if (same) return k.copy;
    k.src = nullptr;
    if (!k.copy || k.copy->width != w || k.copy->height != h) {
        surface_release(k.copy);
        k.copy = surface_create(w, h);
        if (!k.copy) return nullptr;
    }
    k.copy->lost = false;
    const uint8_t key = src->color_key <= 255 ? (uint8_t)src->color_key : 0;
    for (int32_t row = 0; row < h; ++row)
        std::memset(k.copy->pixels + (size_t)row * k.copy->pitch, key, (size_t)w);
    stretch_rows(k.copy, SurfaceRect{0, 0, w, h}, src, from);
    surface_set_color_key(k.copy, src->color_key);
    k.src = src;
    k.from = from;
    return k.copy;
}
} // namespace

BlitResult surface_blit_stretch(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                                SurfaceRect from) {
    if (dst->lost || src->lost) return BLIT_SURFACE_LOST;
    if (!usable(to, dst) || !usable(from, src)) return BLIT_REJECTED;
    const int32_t w = to.right - to.left, h = to.bottom - to.top;
    const PlatformSurface* copy = src != dst ? stretched(src, from, w, h) : nullptr;
    if (!copy) {
        stretch_rows(dst, to, src, from);
        return BLIT_OK;
    }
    return surface_blit_fast(dst, to.left, to.top, copy, 0, 0, w, h, true);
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
    forget_kept(surface);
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
