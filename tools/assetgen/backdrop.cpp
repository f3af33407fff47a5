// The title backdrop: stone ruins on floating islands above a sea of clouds at dusk, and the
// balloon in its frame drifting among them. Drawn at 320x240 and shown doubled.
#include "art.h"
#include "palette.h"

#include <cmath>

namespace {
const int W = 320, H = 240;

void sky(Canvas& c) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            put(c, x, y, dither(SKY, SKY_SHADES, (double)y / 205.0, x, y));
    // A few early stars high up.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < W; ++x)
            if (noise(x, y, 41) > 0.9975)
                put(c, x, y, noise(x, y, 43) > 0.5 ? CLOUD + 7 : CLOUD + 5);
}

// The setting sun, cut by the bands of haze in its lower half.
void sun(Canvas& c, double cx, double cy, double r) {
    for (int y = (int)(cy - r); y <= (int)(cy + r); ++y)
        for (int x = (int)(cx - r); x <= (int)(cx + r); ++x) {
            const double dx = (double)x + 0.5 - cx, dy = (double)y + 0.5 - cy;
            if (dx * dx + dy * dy > r * r) continue;
            const double t = dy / r; // -1 top, 1 bottom
            if (t > 0.1) {
                const double band = std::fmod((dy - 0.1 * r), 7.0);
                if (band < 1.0 + 3.0 * (t - 0.1)) continue;
            }
            put(c, x, y, dither(DUSK + 3, 5, 0.95 - 0.55 * (t + 1.0) / 2.0, x, y));
        }
}

// A bank of clouds whose puffy top runs along base - height * bumps(x).
void cloud_bank(Canvas& c, double base, double height, double scale, double phase, int low,
                int high) {
    for (int x = 0; x < W; ++x) {
        const double u = (double)x / scale + phase;
        const double bumps = 0.55 * std::fabs(std::sin(u)) +
                             0.3 * std::fabs(std::sin(u * 2.3 + 1.7)) +
                             0.15 * std::fabs(std::sin(u * 5.1 + 0.4));
        const int top = (int)(base - height * bumps);
        for (int y = top; y < H; ++y) {
            const int depth = y - top;
            uint8_t v;
            if (depth < 1)
                v = (uint8_t)(CLOUD + high);
            else if (depth < 3)
                v = (uint8_t)(CLOUD + high - 1);
            else
                v = dither(CLOUD + low, high - low, 1.0 - (double)(depth - 3) / 18.0, x, y);
            put(c, x, y, v);
        }
    }
}

// A floating island with a rocky underside, grass on top, and columns standing on it.
void island(Canvas& c, int x0, int x1, int top, int depth, uint32_t seed, int columns,
            const int* column_x, const int* column_h, bool broken_last) {
    Canvas layer = canvas_make(W, H);
    const double mid = (double)(x0 + x1) / 2.0, half = (double)(x1 - x0) / 2.0;
    for (int x = x0; x <= x1; ++x) {
        const double u = ((double)x - mid) / half;
        const double jag = 4.0 * noise(x / 3, 0, seed);
        const int bottom = top + (int)((double)depth * (1.0 - u * u) + jag);
        for (int y = top; y <= bottom; ++y) {
            const double shade =
                0.75 - 0.6 * (double)(y - top) / (double)depth - 0.2 * (u + 1.0) / 2.0;
            uint8_t v = dither(STONE + 1, 5, shade, x, y);
            if (y - top < 2) v = y == top ? GREEN + 4 : GREEN + 2;
            put(layer, x, y, v);
        }
    }
    for (int i = 0; i < columns; ++i) {
        const int cx = column_x[i], h = column_h[i];
        const bool broken = broken_last && i == columns - 1;
        for (int y = top - h; y < top; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                if (broken && y < top - h + 4 && (x - cx + 4) * 3 + (y - (top - h)) * 5 < 14)
                    continue;
                // Fluted shaft, lit from the left.
                const int f = x - (cx - 4);
                uint8_t v = f < 2   ? STONE + 7
                            : f < 4 ? STONE + 6
                            : f < 6 ? STONE + 5
                            : f < 8 ? STONE + 4
                                    : STONE + 3;
                if (f == 3 || f == 6) v = (uint8_t)(v - 2);
                put(layer, x, y, v);
            }
        if (!broken) {
            fill_rect(layer, cx - 6, top - h - 4, 13, 4, STONE + 6);
            fill_rect(layer, cx - 6, top - h - 4, 13, 1, STONE + 7);
            fill_rect(layer, cx - 6, top - h - 1, 13, 1, STONE + 3);
        }
        fill_rect(layer, cx - 6, top - 3, 13, 3, STONE + 4);
        fill_rect(layer, cx - 6, top - 3, 13, 1, STONE + 6);
    }
    outline(layer, C_INK_SOFT, false);
    blit(c, 0, 0, layer, 0, 0, W, H);
}

void lintel(Canvas& c, int x0, int x1, int y) {
    Canvas layer = canvas_make(W, H);
    fill_rect(layer, x0, y, x1 - x0 + 1, 6, STONE + 5);
    fill_rect(layer, x0, y, x1 - x0 + 1, 1, STONE + 7);
    fill_rect(layer, x0, y + 5, x1 - x0 + 1, 1, STONE + 3);
    outline(layer, C_INK_SOFT, false);
    blit(c, 0, 0, layer, 0, 0, W, H);
}
} // namespace

Canvas draw_back_top() {
    Canvas c = canvas_make(W, H);
    sky(c);
    sun(c, 262.0, 168.0, 34.0);
    cloud_bank(c, 196.0, 16.0, 23.0, 0.7, 0, 4);
    // The left island: a gate of two columns under a lintel, and a broken third.
    const int left_x[] = {26, 54, 74};
    const int left_h[] = {40, 40, 22};
    island(c, 4, 92, 150, 34, 51, 3, left_x, left_h, true);
    lintel(c, 18, 62, 106);
    // A small island on the right, in front of the sun, with one column.
    const int right_x[] = {290};
    const int right_h[] = {30};
    island(c, 262, 316, 186, 20, 57, 1, right_x, right_h, false);
    // The balloon drifts above the sun, its nozzle aimed down and to the left (aim 4).
    const Canvas frame = draw_frame(), balloon = draw_balloon();
    blit(c, 250, 72, frame, 0, 4 * 48, 48, 48);
    blit(c, 254, 76, balloon, 0, 0, 40, 40);
    cloud_bank(c, 214.0, 14.0, 17.0, 2.9, 2, 6);
    cloud_bank(c, 232.0, 10.0, 13.0, 5.3, 4, 7);
    return c;
}
