/*
 * Stores pictures as rows of palette indices and draws on them pixel by pixel. The drawing
 * operations go through get and put, which do the bounds checks, so shapes may hang over an edge
 * and are clipped there. Transparency is an index like the others, C_MAGENTA, and opaque is the
 * one test for it. The shading helpers turn a brightness into a step within a run of neighbouring
 * palette entries.
 */
#include "canvas.h"

#include "palette.h"

#include <cmath>

Canvas canvas_make(int width, int height, uint8_t fill) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.pixels.assign((size_t)width * (size_t)height, fill);
    return c;
}

bool inside(const Canvas& c, int x, int y) {
    return x >= 0 && y >= 0 && x < c.width && y < c.height;
}

uint8_t get(const Canvas& c, int x, int y) {
    return inside(c, x, y) ? c.pixels[(size_t)y * c.width + x] : C_MAGENTA;
}

void put(Canvas& c, int x, int y, uint8_t index) {
    if (inside(c, x, y)) c.pixels[(size_t)y * c.width + x] = index;
}

bool opaque(const Canvas& c, int x, int y) {
    return get(c, x, y) != C_MAGENTA;
}

void fill_rect(Canvas& c, int x, int y, int w, int h, uint8_t index) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            put(c, i, j, index);
}

void border(Canvas& c, uint8_t index) {
    fill_rect(c, 0, 0, c.width, 1, index);
    fill_rect(c, 0, c.height - 1, c.width, 1, index);
    fill_rect(c, 0, 0, 1, c.height, index);
    fill_rect(c, c.width - 1, 0, 1, c.height, index);
}

// Source pixels outside the source canvas read as transparent and are therefore skipped, leaving
// the target as it was.
void blit(Canvas& to, int x, int y, const Canvas& from, int left, int top, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (opaque(from, left + i, top + j))
                put(to, x + i, y + j, get(from, left + i, top + j));
}

void paste(Canvas& to, int x, int y, const Canvas& from) {
    for (int j = 0; j < from.height; ++j)
        for (int i = 0; i < from.width; ++i)
            put(to, x + i, y + j, get(from, i, j));
}

Canvas scaled(const Canvas& c, int factor) {
    Canvas big = canvas_make(c.width * factor, c.height * factor);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            put(big, x, y, get(c, x / factor, y / factor));
    return big;
}

// Neighbours are tested on an untouched copy; otherwise fresh outline pixels would count as opaque
// and the line would spread right and down. Art that touches the canvas's edge gets no line on
// that side, as there is no pixel to hold it.
void outline(Canvas& c, uint8_t index, bool corners) {
    const Canvas before = c;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (opaque(before, x, y)) continue;
            bool edge = opaque(before, x - 1, y) || opaque(before, x + 1, y) ||
                        opaque(before, x, y - 1) || opaque(before, x, y + 1);
            if (corners)
                edge = edge || opaque(before, x - 1, y - 1) || opaque(before, x + 1, y - 1) ||
                       opaque(before, x - 1, y + 1) || opaque(before, x + 1, y + 1);
            if (edge) put(c, x, y, index);
        }
}

// The whole part of the level picks the step, and the fraction decides by position whether to go
// one up. With count 5 and shade 0.6 the level is 2.4: at (0, 0) the threshold is 0.03, giving
// step 3; at (1, 0) it is 0.53, giving step 2. Shades outside 0..1 are clamped, so the index stays
// within the run.
uint8_t dither(int base, int count, double shade, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double threshold = ((double)bayer[y & 3][x & 3] + 0.5) / 16.0;
    double level = shade * (double)(count - 1);
    if (level < 0.0) level = 0.0;
    if (level > (double)(count - 1)) level = (double)(count - 1);
    int step = (int)level;
    if (level - (double)step > threshold && step < count - 1) ++step;
    return (uint8_t)(base + step);
}

// Unsigned arithmetic wraps in a defined way, negative coordinates included. Keeping 24 bits and
// dividing by 2 to the 24th makes the result exact and less than 1.
double noise(int x, int y, uint32_t seed) {
    uint32_t h = (uint32_t)x * 0x8DA6B343u ^ (uint32_t)y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (double)(h & 0xFFFFFF) / 16777216.0;
}

double sphere_light(double dx, double dy) {
    const double d2 = dx * dx + dy * dy;
    if (d2 > 1.0) return 0.0;
    const double dz = std::sqrt(1.0 - d2);
    // Light from the top left and a little in front.
    const double lx = -0.48, ly = -0.60, lz = 0.64;
    double lit = dx * lx + dy * ly + dz * lz;
    if (lit < 0.0) lit = 0.0;
    return 0.15 + 0.85 * lit;
}

void shaded_disc(Canvas& c, double cx, double cy, double r, int base, int count) {
    // The box is a pixel wider on each side because the casts truncate; the radius test below
    // drops the surplus.
    for (int y = (int)(cy - r) - 1; y <= (int)(cy + r) + 1; ++y)
        for (int x = (int)(cx - r) - 1; x <= (int)(cx + r) + 1; ++x) {
            const double dx = ((double)x + 0.5 - cx) / r, dy = ((double)y + 0.5 - cy) / r;
            if (dx * dx + dy * dy > 1.0) continue;
            const int step = (int)std::lround(sphere_light(dx, dy) * (double)(count - 1));
            put(c, x, y, (uint8_t)(base + step));
        }
}
