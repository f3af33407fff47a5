// The stage's tiles and enemy sprites: background, stone block, needle mine, one-up, goal,
// moving blocks and turrets.
#include "art.h"
#include "lettering.h"
#include "palette.h"

#include <cmath>

namespace {
const double PI = 3.14159265358979323846;

// A light of the background: a small diamond of the live entry inside a faint halo.
void background_light(Canvas& c, int cx, int cy) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int d = std::abs(dx) + std::abs(dy);
            const int x = (cx + dx + 40) % 40, y = (cy + dy + 40) % 40;
            if (d <= 1)
                put(c, x, y, PALETTE_LIVE_LIGHT);
            else if (d == 2)
                put(c, x, y, NIGHT + 4);
            else if (d == 3 && (dx == 0 || dy == 0))
                put(c, x, y, NIGHT + 3);
        }
}

// One 48x48 cell of a moving block: a steel plate in a bevelled brass frame, with rivets.
Canvas moving_block_cell() {
    Canvas c = canvas_make(48, 48);
    for (int y = 1; y < 47; ++y)
        for (int x = 1; x < 47; ++x) {
            const int edge = std::min(std::min(x - 1, y - 1), std::min(46 - x, 46 - y));
            uint8_t v;
            if (edge < 5) {
                // Brass frame, a bevelled bar: its outer slope faces the light on the top and
                // left sides, its inner slope on the bottom and right.
                const bool top_left = std::min(y - 1, x - 1) < std::min(46 - y, 46 - x);
                if (edge <= 1)
                    v = top_left ? (uint8_t)(BRASS + 7 - edge) : (uint8_t)(BRASS + 1 + edge);
                else if (edge <= 3)
                    v = BRASS + 4;
                else
                    v = top_left ? BRASS + 2 : BRASS + 6;
            } else {
                // Steel plate with a diagonal cross brace.
                const double shade = 0.55 - 0.25 * ((double)(x + y) / 94.0) + 0.08 * noise(x, y, 7);
                v = dither(STEEL + 2, 4, shade, x, y);
                const int d1 = std::abs(x - y), d2 = std::abs(x + y - 47);
                if (d1 <= 1 || d2 <= 1) v = STEEL + 5;
                if (d1 == 2 || d2 == 2) v = STEEL + 1;
            }
            put(c, x, y, v);
        }
    // Rivets in the corners of the frame.
    const int spots[4][2] = {{6, 6}, {41, 6}, {6, 41}, {41, 41}};
    for (const auto& s : spots) {
        fill_rect(c, s[0] - 1, s[1] - 1, 3, 3, STEEL + 4);
        put(c, s[0] - 1, s[1] - 1, STEEL + 7);
        put(c, s[0] + 1, s[1] + 1, STEEL + 1);
    }
    border(c, C_INK);
    return c;
}

// One 48x48 turret cell: a dark steel base with bolts, a domed gun and its eye.
Canvas turret_cell() {
    Canvas c = canvas_make(48, 48);
    for (int y = 1; y < 47; ++y)
        for (int x = 1; x < 47; ++x) {
            const int edge = std::min(std::min(x - 1, y - 1), std::min(46 - x, 46 - y));
            uint8_t v = dither(STEEL + 1, 3, 0.6 - 0.4 * (double)(x + y) / 94.0, x, y);
            if (edge == 0) v = (x - 1 == 0 || y - 1 == 0) && x < 46 && y < 46 ? STEEL + 4 : STEEL;
            // Red and dark warning stripes around the rim.
            else if (edge >= 2 && edge <= 4)
                v = ((x + y) / 4) % 2 ? RED + 3 : C_INK_SOFT;
            put(c, x, y, v);
        }
    const int bolts[4][2] = {{9, 9}, {38, 9}, {9, 38}, {38, 38}};
    for (const auto& b : bolts)
        shaded_disc(c, b[0] + 0.5, b[1] + 0.5, 2.5, BRASS + 2, 5);
    // The dome, its collar and the eye at its centre.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (double)x + 0.5 - 24.0, dy = (double)y + 0.5 - 24.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r <= 16.0 && r > 14.0) put(c, x, y, C_INK);
        }
    shaded_disc(c, 24.0, 24.0, 14.0, STEEL + 1, 7);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (double)x + 0.5 - 24.0, dy = (double)y + 0.5 - 24.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r <= 6.5) put(c, x, y, r <= 3.6 ? PALETTE_LIVE_ACCENT : r <= 5.0 ? C_INK : RED + 2);
        }
    put(c, 22, 22, RED + 6);
    border(c, C_INK);
    return c;
}

Canvas repeat_cells(const Canvas& cell, int columns, int rows) {
    Canvas sheet = canvas_make(cell.width * columns, cell.height * rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            paste(sheet, i * cell.width, j * cell.height, cell);
    return sheet;
}
} // namespace

Canvas draw_back() {
    Canvas c = canvas_make(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Deep indigo with a faint diamond lattice; every line wraps at the tile's edge.
            const int d1 = (x + y) % 40, d2 = (x - y + 40) % 40;
            uint8_t v = noise(x, y, 3) < 0.5 ? NIGHT + 1 : NIGHT + 2;
            if (d1 == 20 || d2 == 20) v = NIGHT + 3;
            if (noise(x, y, 11) > 0.985) v = NIGHT + 5;
            put(c, x, y, v);
        }
    background_light(c, 0, 0);
    background_light(c, 20, 20);
    return c;
}

Canvas draw_block() {
    Canvas c = canvas_make(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const int from_top_left = std::min(x, y), from_bottom_right = std::min(47 - x, 47 - y);
            // Grain in clumps of 2x2 pixels, mostly one shade.
            const double n = noise(x / 2, y / 2, 21);
            uint8_t v = n < 0.72 ? STONE + 5 : n < 0.93 ? STONE + 4 : STONE + 6;
            if (from_top_left <= 3 && from_top_left < from_bottom_right)
                v = from_top_left <= 1 ? STONE + 7 : STONE + 6;
            else if (from_bottom_right <= 3)
                v = from_bottom_right <= 1 ? STONE + 1 : STONE + 2;
            put(c, x, y, v);
        }
    // Worn chips and a crack across one corner, shaded as cuts in the stone.
    const int crack[][2] = {{30, 5},  {31, 6},  {31, 7},  {32, 8},  {33, 9},  {33, 10},
                            {34, 11}, {35, 11}, {36, 12}, {37, 13}, {33, 12}, {32, 13}};
    for (const auto& p : crack) {
        put(c, p[0], p[1], STONE + 1);
        put(c, p[0] + 1, p[1], STONE + 6);
    }
    const int chips[][2] = {{11, 30}, {12, 30}, {11, 31}, {20, 38}, {21, 38}, {36, 33}};
    for (const auto& p : chips) {
        put(c, p[0], p[1], STONE + 2);
        put(c, p[0] + 1, p[1] + 1, STONE + 6);
    }
    border(c, C_INK);
    return c;
}

Canvas draw_needle() {
    Canvas c = canvas_make(48, 48);
    // Eight spikes around a steel hub, the outer part of each spike red.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (double)x + 0.5 - 24.0, dy = (double)y + 0.5 - 24.0;
            for (int k = 0; k < 8; ++k) {
                const double a = (double)k * PI / 4.0;
                const double ux = std::cos(a), uy = std::sin(a);
                const double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
                const double length = k % 2 ? 20.5 : 22.5;
                if (along < 6.0 || along > length) continue;
                const double half = 5.5 * (length - along) / (length - 6.0);
                if (std::fabs(across) > half) continue;
                // The side of the spike that faces the light (from the top left) is brighter;
                // a spike pointing at the light is lit on both sides.
                const double side = across > 0.0 ? uy - ux : ux - uy;
                const bool lit = side - 0.5 * (ux + uy) > 0.0;
                uint8_t v;
                if (along > length - 7.0)
                    v = lit ? RED + 5 : RED + 3;
                else
                    v = lit ? STEEL + 6 : STEEL + 4;
                if (std::fabs(across) < 0.8) v = along > length - 7.0 ? RED + 6 : STEEL + 7;
                put(c, x, y, v);
            }
        }
    outline(c, C_INK, false);
    shaded_disc(c, 24.0, 24.0, 9.0, STEEL + 1, 7);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (double)x + 0.5 - 24.0, dy = (double)y + 0.5 - 24.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 9.0 && r <= 10.2) put(c, x, y, C_INK);
            if (r <= 3.2) put(c, x, y, r <= 1.5 ? RED + 6 : RED + 3);
        }
    return c;
}

Canvas draw_one_up() {
    Canvas c = canvas_make(48, 48);
    // A green balloon on a short string.
    for (int y = 36; y < 46; ++y)
        put(c, 24 + ((y / 3) % 2), y, CREAM + 4);
    shaded_disc(c, 24.0, 20.0, 17.0, GREEN, 8);
    fill_rect(c, 22, 37, 5, 2, GREEN + 2);
    put(c, 24, 36, GREEN + 3);
    outline(c, C_INK, false);
    const Mask text = fitted_text(FACE_BOLD, "1UP", 26, 12, 0);
    draw_letters(c, text, 24 - text.width / 2, 21 - text.height / 2, cream_letters(1));
    return c;
}

Canvas draw_goal() {
    Canvas sheet = canvas_make(48, 240);
    for (int frame = 0; frame < 5; ++frame) {
        Canvas c = canvas_make(48, 48);
        // A four-pointed star turning a fifth of a quarter turn per frame inside a gold ring.
        const double turn = (double)frame * (PI / 2.0) / 5.0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const double dx = (double)x + 0.5 - 24.0, dy = (double)y + 0.5 - 24.0;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double phi = std::atan2(dy, dx) - turn;
                if (r >= 19.0 && r <= 22.5) {
                    // The ring: a gold tube lit from the top left.
                    const double across = (r - 20.75) / 1.75;
                    const double lit =
                        0.5 + 0.35 * (-dx - dy) / (r * 1.414) - 0.3 * across * across;
                    put(c, x, y, dither(GOLD + 2, 6, lit, x, y));
                    continue;
                }
                const double points = std::pow(std::fabs(std::cos(2.0 * phi)), 2.5);
                const double minor = std::pow(std::fabs(std::sin(2.0 * phi)), 4.0);
                const double edge = std::max(5.0 + 12.0 * points, 4.5 + 6.0 * minor);
                if (r <= edge) {
                    // Each point is two facets, one lit and one in shade.
                    const bool lit = std::sin(4.0 * phi) > 0.0;
                    uint8_t v = lit ? GOLD + 6 : GOLD + 3;
                    if (r > edge - 1.2) v = lit ? GOLD + 7 : GOLD + 4;
                    if (r <= 3.5) v = PALETTE_LIVE_ACCENT;
                    put(c, x, y, v);
                } else if (r <= edge + 1.0) {
                    put(c, x, y, C_INK_SOFT);
                } else if (r < 19.0) {
                    // The glow behind the star, brightest at the middle, pulsing over the cycle.
                    const double pulse = 0.1 * std::sin(2.0 * PI * (double)frame / 5.0);
                    put(c, x, y, dither(DUSK, RAMP_SHADES, 1.0 - r / 17.0 + pulse, x, y));
                }
            }
        outline(c, C_INK, false);
        paste(sheet, 0, frame * 48, c);
    }
    return sheet;
}

Canvas draw_iblock() {
    return repeat_cells(moving_block_cell(), 5, 5);
}

Canvas draw_turret() {
    return repeat_cells(turret_cell(), 3, 3);
}
