// A picture of palette indices and the few drawing operations the artwork is built from.
#pragma once

#include <cstdint>
#include <vector>

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row by row from the top
};

// A canvas of the given size, every pixel the given index (transparent by default).
Canvas canvas_make(int width, int height, uint8_t fill = 254);
bool inside(const Canvas& c, int x, int y);
// Reading outside the canvas gives transparent magenta.
uint8_t get(const Canvas& c, int x, int y);
// Writing outside the canvas does nothing.
void put(Canvas& c, int x, int y, uint8_t index);
bool opaque(const Canvas& c, int x, int y);

void fill_rect(Canvas& c, int x, int y, int w, int h, uint8_t index);
// A one-pixel line around the canvas's edge.
void border(Canvas& c, uint8_t index);
// Copies the opaque pixels of a source rectangle to (x, y), as the game's blits do.
void blit(Canvas& to, int x, int y, const Canvas& from, int left, int top, int w, int h);
// Copies every pixel, transparent ones included.
void paste(Canvas& to, int x, int y, const Canvas& from);
// Every pixel as a factor x factor square: pixel art grows only by whole factors.
Canvas scaled(const Canvas& c, int factor);

// Turns every transparent pixel next to an opaque one into the outline index. With corners
// true, diagonal neighbours count too.
void outline(Canvas& c, uint8_t index, bool corners);

// The index for a continuous shade 0..1 over count shades from base, dithered with an ordered
// 4x4 pattern at pixel (x, y).
uint8_t dither(int base, int count, double shade, int x, int y);

// Integer noise in [0, 1) from a position and a seed: the same everywhere, on every run.
double noise(int x, int y, uint32_t seed);

// Brightness 0..1 of a sphere's surface at (dx, dy) from its centre, in units of its radius,
// lit from the top left; 0 outside the sphere.
double sphere_light(double dx, double dy);
// A disc of radius r around (cx, cy), shaded as a sphere in clean bands of count shades from
// base. Pixel centres are tested, so the disc is symmetric.
void shaded_disc(Canvas& c, double cx, double cy, double r, int base, int count);
