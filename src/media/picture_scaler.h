// The 640x480 picture of palette indices scaled by the processor straight into 32-bit XRGB
// pixels, as the renderer's sharp scaling draws it: enlarged by a whole multiple with nearest
// neighbour, then brought to the box's size with linear filtering in 256ths of a pixel, both
// steps done at once from tables. Each sample is placed where OpenGL on the processor (Mesa's
// llvmpipe, the one renderer this path stands in for) places it, to the last bit of its single
// precision: the same pixels as the renderer's, where exact arithmetic would round a sample that
// falls within a hair of halfway between two 256ths the other way. With a box of exactly the
// multiple's size (integer scaling) every pixel is a plain copy.
#pragma once

#include "media/scaled_box.h"
#include "media/surface.h"

#include <cstdint>
#include <vector>

// One output column (or row) of the box: the picture's columns a and b it lies between and the
// weight of b in 256ths; a plain one (weight 0) is a's colour alone.
struct ScaleTap {
    uint16_t a, b;
    uint16_t weight;
};

// The tables of one box, and the two picture rows last looked up, each as a line of the box's
// colours. Zero-initialised is empty: the first fit builds the tables.
struct PictureScaler {
    ScaledBox box;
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

// One axis of a box on its output: n pixels from `start` on, `across` pixels the other way, and
// whether they are its columns.
struct BoxAxis {
    int start, n, across;
    bool columns;
};
BoxAxis box_columns(const ScaledBox& box);
BoxAxis box_rows(const ScaledBox& box);

// Where the renderer samples a picture `size` pixels long for output i of the axis, in 256ths
// of its pixels from the first pixel's centre: about (i + 0.5) * size / n - 0.5 of them.
int renderer_sample(const BoxAxis& axis, int i, int size);

// The taps of the axis's outputs from `source` pixels enlarged by `multiple`, with clamped
// neighbours.
std::vector<ScaleTap> scale_taps(int source, int multiple, const BoxAxis& axis);

// Sets the box, one no larger than the enlarged picture (so that at most one column falls on
// each seam); the tables are built again only when it changed.
void picture_scaler_fit(PictureScaler* s, const ScaledBox& box);

// Columns [left, left + width) of rows [top, top + height) of the box, drawn from the picture
// through the 256 ready colours of lookup into out (the box's pixel (left, top)), out_stride
// pixels from one row to the next.
void picture_scaler_draw(PictureScaler* s, const PlatformSurface* picture,
                         const uint32_t lookup[256], int left, int top, int width, int height,
                         uint32_t* out, int32_t out_stride);
