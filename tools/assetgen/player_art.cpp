// The player: the brass frame at 36 aims, the red balloon and its burst, the shot.
#include "art.h"
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace {
const double PI = 3.14159265358979323846;

// One frame cell: a brass ring around the balloon and a steel nozzle with a red muzzle
// pointing along (ux, uy) on the screen.
Canvas frame_cell(double ux, double uy) {
    Canvas c = canvas_make(48, 48);
    const double px = -uy, py = ux; // across the nozzle
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (double)x + 0.5 - 24.0, dy = (double)y + 0.5 - 24.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double along = dx * ux + dy * uy, across = dx * px + dy * py;
            const bool muzzle = along > 19.6;
            const double half = muzzle ? 6.0 : 4.5;
            if (along >= 12.0 && along <= 23.4 && std::fabs(across) <= half) {
                // A steel barrel with a red muzzle, lit on the side that faces the top left.
                const double toward_light = (across > 0.0 ? -(px + py) : (px + py)) * 0.7;
                const double t = std::fabs(across) / half;
                const double lit = 0.6 + 0.45 * toward_light * t - 0.3 * t * t;
                const int base = muzzle ? RED + 3 : STEEL + 3;
                uint8_t v = (uint8_t)(base + std::lround(std::clamp(lit, 0.0, 1.0) * 4.0));
                if (along > 19.6 && along < 20.6) v = C_INK_SOFT;
                put(c, x, y, v);
                continue;
            }
            if (r >= 16.0 && r <= 18.7) {
                // The ring: a brass tube lit from the top left.
                const double across_tube = (r - 17.35) / 1.35;
                const double lit =
                    0.55 + 0.4 * (-dx - dy) / (r * 1.4142) - 0.35 * across_tube * across_tube;
                put(c, x, y, dither(BRASS + 2, 6, lit, x, y));
            }
        }
    outline(c, C_INK, false);
    return c;
}

// A ragged ring of red shreds around a flash, for the burst.
void shreds(Canvas& c, int top, double radius, double size, uint32_t seed, bool flash) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double dx = (double)x + 0.5 - 20.0, dy = (double)y + 0.5 - 18.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            const double wobble = std::sin(a * 7.0 + (double)seed) * 0.5 + 0.5;
            if (flash && r < radius * 0.55) {
                const double spike = std::pow(std::fabs(std::cos(a * 4.0)), 4.0);
                if (r < 3.0 + 7.0 * spike) put(c, x, top + y, r < 3.0 ? C_WHITE : GOLD + 6);
                continue;
            }
            if (std::fabs(r - radius) < size * (0.4 + wobble) && noise(x, y, seed) < 0.75) {
                const double lit = 0.5 + 0.4 * (-dx - dy) / (r * 1.4142 + 0.01);
                put(c, x, top + y, dither(RED + 2, 5, lit, x, y));
            }
        }
}
} // namespace

Canvas draw_frame() {
    Canvas sheet = canvas_make(192, 432);
    for (int aim = 0; aim < 36; ++aim) {
        // Aim 0 points down, 9 left, 18 up, 27 right: the direction (cos t, -sin t) on the
        // screen with t = 270 - 10 * aim degrees.
        const double t = (270.0 - 10.0 * (double)aim) * PI / 180.0;
        const Canvas cell = frame_cell(std::cos(t), -std::sin(t));
        paste(sheet, 48 * (aim / 9), 48 * (aim % 9), cell);
    }
    return sheet;
}

Canvas draw_balloon() {
    Canvas c = canvas_make(40, 136);
    // Intact: a red sphere with a knot below and a gleam in the top left.
    Canvas intact = canvas_make(40, 40);
    shaded_disc(intact, 20.0, 19.0, 14.0, RED + 1, 7);
    for (int y = 33; y < 37; ++y)
        for (int x = 20 - (y - 32); x <= 19 + (y - 32); ++x)
            put(intact, x, y, y < 35 ? RED + 3 : RED + 2);
    fill_rect(intact, 13, 11, 3, 2, RED + 7);
    fill_rect(intact, 12, 13, 2, 3, RED + 7);
    put(intact, 14, 13, C_WHITE);
    put(intact, 13, 13, C_WHITE);
    outline(intact, C_INK, false);
    paste(c, 0, 0, intact);

    Canvas burst = canvas_make(40, 40);
    shreds(burst, 0, 13.0, 3.2, 5, true);
    outline(burst, C_INK, false);
    paste(c, 0, 48, burst);

    Canvas scatter = canvas_make(40, 40);
    shreds(scatter, 0, 17.0, 1.6, 9, false);
    outline(scatter, C_INK, false);
    paste(c, 0, 96, scatter);
    return c;
}

Canvas draw_shot() {
    Canvas c = canvas_make(8, 8);
    shaded_disc(c, 4.0, 4.0, 3.1, GOLD + 3, 5);
    put(c, 3, 2, C_WHITE);
    put(c, 2, 3, GOLD + 7);
    outline(c, C_INK, true);
    return c;
}
