// Software surfaces of 8-bit pixels (palette indices) and the copies between them. They keep the
// rules the game's drawing relies on: a fast copy that does no clipping of its own and rejects
// a rectangle that leaves a surface, a nearest-neighbour stretch, a colour fill, and surface
// loss, which marks every surface at once until it is restored. The copies take the fast paths
// of media/fast_paths.h.
#pragma once

#include <cstdint>

// Pixels [start, end) of a row that are not the colour key.
struct SurfaceRun {
    int32_t start, end;
};

// How a row of a keyed copy is written.
enum RowKind : uint8_t {
    ROW_KEY_FREE = 0, // no key pixel: copied whole
    ROW_KEYED,        // key pixels: every pixel chosen between source and target
    ROW_RUNS,         // key pixels between a few long runs: the runs copied, the rest skipped
};

struct PlatformSurface {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t pitch;
    uint32_t color_key;  // source key; a value above 255 matches no pixel
    uint8_t* keyed_rows; // per row, a RowKind (found when the key is set)
    // The opaque runs of each row, found on the first wide keyed copy: row r's are
    // runs[run_first[r]] up to runs[run_first[r + 1]]. Null until then, and without memory.
    SurfaceRun* runs;
    int32_t* run_first;
    bool lost;
    PlatformSurface* prev; // every live surface is on one list, so a loss reaches them all
    PlatformSurface* next;
};

enum BlitResult : int {
    BLIT_OK = 0,
    BLIT_REJECTED,     // empty, inverted or out-of-surface rectangle: nothing drawn
    BLIT_SURFACE_LOST, // the source or the target is lost: nothing drawn
};

// A surface of width x height pixels with no colour key; null for a size below 1 or when out
// of memory. Its contents start at zero.
PlatformSurface* surface_create(int32_t width, int32_t height);
void surface_release(PlatformSurface* surface);

// Sets the source colour key. Sprites are written before their key is set and never after, so
// the rows that hold key pixels are found here once. The opaque runs of every row are found
// once too, on the first keyed copy wide enough to use them: it writes only the runs.
void surface_set_color_key(PlatformSurface* surface, uint32_t key);

// Copies src's rectangle (left, top)-(right, bottom) unscaled to (x, y) of dst; with use_key,
// pixels equal to src's colour key are skipped.
BlitResult surface_blit_fast(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                             int32_t left, int32_t top, int32_t right, int32_t bottom,
                             bool use_key);

struct SurfaceRect {
    int32_t left, top, right, bottom;
    bool operator==(const SurfaceRect&) const = default;
};

// columns x rows copies of src's rectangle side by side from (x, y) of dst, edge to edge, with
// src's colour key: the same pixels as a surface_blit_fast of each copy, but each row without key
// pixels is written once and copied across and down in long moves. Rejected as a whole when the
// grid leaves dst.
BlitResult surface_blit_grid(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                             SurfaceRect from, int32_t columns, int32_t rows);

// Nearest-neighbour stretch of src's rectangle onto dst's rectangle, skipping key pixels.
BlitResult surface_blit_stretch(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                                SurfaceRect from);

// Fills a rectangle with the low 8 bits of value.
BlitResult surface_fill(PlatformSurface* dst, SurfaceRect rect, uint32_t value);

// What a lost display does: every live surface is marked lost at once.
void surfaces_mark_lost();
// Gives a lost surface its memory back; its contents are undefined until drawn again.
void surface_restore(PlatformSurface* surface);

// Converts the surface's pixels through a 256-entry lookup into 32-bit pixels, dst_stride
// pixels from one row to the next.
void surface_convert(const PlatformSurface* src, const uint32_t lookup[256], uint32_t* dst,
                     int32_t dst_stride);
