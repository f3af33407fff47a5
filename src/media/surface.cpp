#include "media/surface.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {
PlatformSurface* g_live; // head of the list of live surfaces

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

void forget_stretch(const PlatformSurface* src) {
    if (g_stretch.src == src) g_stretch.src = nullptr;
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

// The rows of one copy, with the surfaces' fields taken into locals once: the stores through
// the pixel pointers may alias anything, so fields read in the loop would be read every row.
struct Rows {
    uint8_t* d;
    const uint8_t* s;
    size_t dst_pitch, src_pitch;
    int32_t width, height;
    const uint8_t* keyed; // per row, 1 when it holds a key pixel; null for an unkeyed copy
    uint8_t key;
};

// W > 0 is the width known when compiled, so a row is a few fixed moves; 0 takes it from r.
template <int32_t W> void copy_rows(Rows r) {
    const int32_t w = W > 0 ? W : r.width;
    for (int32_t row = 0; row < r.height; ++row, r.s += r.src_pitch, r.d += r.dst_pitch) {
        if (r.keyed && r.keyed[row])
            copy_keyed_row(r.d, r.s, w, r.key);
        else if (W > 0 || w >= 64)
            std::memcpy(r.d, r.s, (size_t)w);
        else
            copy_row(r.d, r.s, w);
    }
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
    forget_stretch(surface);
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
    forget_stretch(surface);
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

    Rows r{dst->pixels + (size_t)y * dst->pitch + x,
           src->pixels + (size_t)top * src->pitch + left,
           (size_t)dst->pitch,
           (size_t)src->pitch,
           w,
           h,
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
        std::memcpy(first, s, (size_t)w);
        for (int64_t done = w; done < span; done *= 2)
            std::memcpy(first + done, first, (size_t)(done < span - done ? done : span - done));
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
    const bool same = k.src == src && k.from.left == from.left && k.from.top == from.top &&
                      k.from.right == from.right && k.from.bottom == from.bottom && k.copy &&
                      k.copy->width == w && k.copy->height == h && !k.copy->lost;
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
    forget_stretch(surface);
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
