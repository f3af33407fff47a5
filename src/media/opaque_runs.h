// The opaque runs of a keyed surface's rows: a wide keyed row of a few long runs is copied run
// by run, and the key pixels between them are neither read nor written.
#pragma once

#include "media/surface.h"

#include <cstdint>

// Copies narrower than this, as narrow as a tile, are done sooner by a select of every pixel
// than by runs of varying length, whose copies branch on the length.
constexpr int32_t RUN_MIN_WIDTH = 64;

// Finds the opaque runs of every row for the key (at most 255) and marks the rows of few runs
// ROW_RUNS; leaves none when out of memory.
void find_runs(PlatformSurface* surface, uint8_t key);
// Frees the runs; the rows marked ROW_RUNS are ROW_KEYED again.
void forget_runs(PlatformSurface* surface);

// The part in [left, right) of a row's opaque runs [run, end), to d (which stands for column
// left) from s (the same column of the source).
void copy_runs(uint8_t* d, const uint8_t* s, const SurfaceRun* run, const SurfaceRun* end,
               int32_t left, int32_t right);
