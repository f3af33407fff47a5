/*
 * Rasterises each mark from a shape formula: draw_key_marks asks inside about a pixel and its
 * neighbours, then put writes the chosen palette index, clipped to the screen.
 */
#include "display/key_marks.h"

#include "media/screen_size.h"
#include "platform/platform.h"

#include <cstdlib>

namespace {

constexpr uint8_t BACKING = 0; // the palette's black, as the plates have it
constexpr int CENTRE = KEY_MARK_SIZE / 2;
// Indexed by the same m as the shapes in inside, so the two orders must change together.
constexpr uint8_t MARK_KEYS[KEY_MARK_COUNT] = {KEY_BIT_UP, KEY_BIT_DOWN, KEY_BIT_SPACE};

// Whether a pixel of the square is in mark m: a triangle up, a triangle down, a diamond.
bool inside(int m, int x, int y) {
    // Without this the up triangle would run on into row 11 and lose the outline along its base.
    if (x < 0 || y < 0 || x >= KEY_MARK_SIZE || y >= KEY_MARK_SIZE) return false;
    const int across = std::abs(x - CENTRE);
    // One pixel wide at y 0, all 11 at y 10.
    if (m == 0) return across * 2 <= y;
    if (m == 1) return across * 2 <= KEY_MARK_SIZE - 1 - y;
    return across + std::abs(y - CENTRE) <= CENTRE - 1;
}

void put(uint8_t* pixels, int32_t pitch, int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT)
        pixels[(size_t)y * (size_t)pitch + (size_t)x] = colour;
}

} // namespace

void draw_key_marks(uint8_t* pixels, int32_t pitch, uint8_t keys, int row, uint8_t lit) {
    if (!pixels) return;
    const int top = KEY_MARKS_TOP + row * (KEY_MARK_SIZE + KEY_MARK_GAP);
    for (int m = 0; m < KEY_MARK_COUNT; ++m) {
        const int left = KEY_MARKS_LEFT + m * (KEY_MARK_SIZE + KEY_MARK_GAP);
        const bool down = keys & MARK_KEYS[m];
        // From -1 to 11, so the backing is 13 pixels square, one beyond the mark on each side.
        for (int y = -1; y <= KEY_MARK_SIZE; ++y)
            for (int x = -1; x <= KEY_MARK_SIZE; ++x) {
                const bool in = inside(m, x, y);
                // An edge pixel has at least one of its four direct neighbours outside the shape.
                const bool edge = in && (!inside(m, x - 1, y) || !inside(m, x + 1, y) ||
                                         !inside(m, x, y - 1) || !inside(m, x, y + 1));
                put(pixels, pitch, left + x, top + y, in && (down || edge) ? lit : BACKING);
            }
    }
}
