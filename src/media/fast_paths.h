// The drawing's fast paths, one switch for them all. Each draws the very pixels of the plain
// copies (plain_copy.cpp) and can be turned off alone, so that the tests set each against the
// plain copies and the display benchmark shows what each is worth, on one machine. All are on
// at start; a program has no reason to turn one off.
#pragma once

#include <cstdint>

enum SurfaceFastPath : uint32_t {
    // Keyed copies in the processor's byte-masked stores, where it has them: the opaque pixels
    // are written without the target being read first.
    FAST_MASKED_STORES = 1u << 0,
    // Wide keyed rows of a few long opaque runs copied run by run, the key pixels between them
    // neither read nor written.
    FAST_OPAQUE_RUNS = 1u << 1,
    // Key-free rows of a keyed copy copied whole, and rows in moves of a size known when
    // compiled: the sprites' widths (30, 40, 48) and short rows in 16- and 8-byte pieces.
    FAST_FIXED_WIDTHS = 1u << 2,
    // The last screen-wide band of a grid kept, and drawn in a few long copies.
    FAST_KEPT_BAND = 1u << 3,
    // The last stretch kept, and drawn as an unscaled keyed copy.
    FAST_KEPT_STRETCH = 1u << 4,
    // The conversion into 32-bit pixels two pixels at a time, through a table of every pair.
    FAST_PIXEL_PAIRS = 1u << 5,
    // The display's clear left pending until something draws into the frame or reads it; a
    // grid over the whole screen then makes it needless.
    FAST_DEFERRED_FILL = 1u << 6,
    FAST_ALL = (1u << 7) - 1,
};

// Turns on exactly the given paths, and clears the caches, so that a path turned on again
// starts from nothing.
void surface_use_fast_paths(uint32_t paths);
bool surface_fast_path(SurfaceFastPath path);

// Empties every cache the fast paths keep (the kept band and stretch, the pair table, each
// surface's opaque runs); what is drawn after is the same.
void surface_caches_clear();
