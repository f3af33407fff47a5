#include "shell/aim_line.h"

#include "game/live_tasks.h"
#include "platform/screen.h"

#include <cmath>

namespace {

// A dot every 8 pixels from the frame's rim on: 2x2 white in a 4x4 black edge (entries 0 and
// 255 stay black and white in every palette the game sets), so it reads on any backdrop.
constexpr double SPACING = 8.0, FROM_CENTRE = 24.0;
constexpr uint8_t BLACK = 0, WHITE = 255;

void put(uint8_t* pixels, int32_t pitch, int x, int y, int size, uint8_t index) {
    for (int row = y; row < y + size; ++row)
        for (int col = x; col < x + size; ++col)
            if (col >= 0 && col < SCREEN_WIDTH && row >= 0 && row < SCREEN_HEIGHT)
                pixels[(size_t)row * pitch + col] = index;
}

} // namespace

void draw_aim_line(uint8_t* pixels, int32_t pitch) {
    AimLine line;
    if (!live_aim_line(&line)) return;
    const double dx = line.x1 - line.x0, dy = line.y1 - line.y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= FROM_CENTRE) return;
    for (double along = FROM_CENTRE; along <= length; along += SPACING) {
        const int x = line.x0 + (int)std::lround(dx * along / length);
        const int y = line.y0 + (int)std::lround(dy * along / length);
        put(pixels, pitch, x - 2, y - 2, 4, BLACK);
        put(pixels, pitch, x - 1, y - 1, 2, WHITE);
    }
}
