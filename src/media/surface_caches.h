// What the fast paths keep from one copy to the next, all in one record, which
// surface_caches_clear empties. A sprite's pixels are final once its key is set, so what is kept
// of a source stays good until the source is keyed again, restored or released.
#pragma once

#include "media/surface.h"

#include <cstddef>
#include <cstdint>

// The last stretch: the title draws its doubled backdrop every tick. Where the stretch skips a
// key pixel the copy holds the key, and it is drawn with the key: the same pixels as
// stretching again.
struct StretchCopy {
    const PlatformSurface* src; // null when nothing is kept
    SurfaceRect from;
    PlatformSurface* copy; // the stretched rectangle, its size that of the target
};

// The last screen-wide band of a grid: the map's background is the same band every tick.
struct BandCopy {
    const PlatformSurface* src; // null when nothing is kept
    SurfaceRect from;
    int32_t columns;
    uint8_t* pixels; // the band's rows end to end
    size_t bytes;
};

// Every pair of palette indices through the last lookup converted with: the table follows the
// lookup entry by entry. All zero matches an all-black lookup.
struct PixelPairs {
    uint32_t lookup[256];
    uint64_t pairs[65536]; // first pixel in the low byte of the index and the low half
};

struct SurfaceCaches {
    StretchCopy stretch;
    BandCopy band;
    PixelPairs pairs;
};
extern SurfaceCaches g_surface_caches;

// Drops what is kept of src once its pixels may change.
void caches_forget(const PlatformSurface* src);
// Drops the opaque runs of every live surface; each finds them again on its next wide copy.
void surfaces_forget_runs();
