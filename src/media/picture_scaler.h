// The 640x480 picture of palette indices scaled by the processor straight into 32-bit XRGB
// pixels, as the renderer's sharp scaling draws it: enlarged by a whole multiple with nearest
// neighbour, then brought to the box's size with linear filtering in 256ths of a pixel, both
// steps done at once from tables. Each sample is placed exactly (a renderer's float arithmetic
// may round one that falls within a hair of halfway between two 256ths the other way). With a
// box of exactly the multiple's size (integer scaling) every pixel is a plain copy.
#pragma once

#include "media/surface.h"

#include <cstdint>
#include <vector>

// One output column (or row) of the box: the picture's columns a and b it lies between and the
// weight of b in 256ths; a plain one (weight 0) is a's colour alone.
struct ScaleTap {
    uint16_t a, b;
    uint16_t weight;
};

// The tables of one box size, and the two picture rows last looked up, each as a line of the
// box's colours. Zero-initialised is empty: the first fit builds the tables.
struct PictureScaler {
    int w, h, multiple;
    std::vector<ScaleTap> rows;
    // A row looked up: its 640 colours, then each of its 639 seams (a colour and the next
    // blended with the seam's weight, 0 where no column falls on that seam), whose weights
    // seam_weights gives once for each byte. picks names the one each column of the box shows.
    std::vector<uint32_t> colours;
    std::vector<uint8_t> seam_weights;
    std::vector<uint16_t> picks;
    bool seamed; // some column falls on a seam
    std::vector<uint32_t> lines[2];
    int line_row[2];
};

// The taps of n outputs from `source` pixels enlarged by `multiple`: output i samples the
// enlarged picture at (i + 0.5) * source * multiple / n - 0.5, with clamped neighbours.
std::vector<ScaleTap> scale_taps(int source, int multiple, int n);

// Sets the box's size and multiple, a box no larger than the enlarged picture (so that at most
// one column falls on each seam); the tables are built again only when one of them changed.
void picture_scaler_fit(PictureScaler* s, int w, int h, int multiple);

// Columns [left, left + width) of rows [top, top + height) of the box, drawn from the picture
// through the 256 ready colours of lookup into out (the box's pixel (left, top)), out_stride
// pixels from one row to the next.
void picture_scaler_draw(PictureScaler* s, const PlatformSurface* picture,
                         const uint32_t lookup[256], int left, int top, int width, int height,
                         uint32_t* out, int32_t out_stride);
