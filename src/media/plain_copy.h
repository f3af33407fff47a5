// The plain copies: pixel by pixel, the same on every processor, with nothing kept between
// calls. They are what the drawing does with every fast path off, and what each fast path must
// draw the very pixels of.
#pragma once

#include "media/surface_copies.h"

// Each row of the source moved whole, or, in a keyed copy, each pixel taken unless it is the
// key. The rows may overlap (a surface onto itself).
void plain_copy_rows(Rows r);

// Each target pixel takes the source pixel under its centre, stepped in 32.32 fixed point;
// key pixels are skipped.
void plain_stretch(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                   SurfaceRect from);

// Every pixel through the lookup.
void plain_convert(const PlatformSurface* src, const uint32_t lookup[256], uint32_t* dst,
                   int32_t dst_stride);
