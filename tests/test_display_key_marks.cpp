// The tick's keys as marks over a picture: each mark lit exactly while its key is down, its
// outline always there, each row in its own place, and nothing drawn beyond the marks.
#include "display/key_marks.h"
#include "media/screen_size.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint8_t PICTURE = 7, LIT = 200;

TEST(KeyMarks, EachMarkIsLitWhileItsKeyIsDown) {
    const uint8_t bits[KEY_MARK_COUNT] = {KEY_BIT_UP, KEY_BIT_DOWN, KEY_BIT_SPACE};
    const uint8_t cases[] = {0,
                             KEY_BIT_UP,
                             KEY_BIT_DOWN,
                             KEY_BIT_SPACE,
                             KEY_BIT_UP | KEY_BIT_SPACE,
                             KEY_BIT_UP | KEY_BIT_DOWN | KEY_BIT_SPACE};
    for (int row = 0; row < 2; ++row)
        for (uint8_t keys : cases) {
            SCOPED_TRACE(testing::Message() << "row " << row << " keys " << (int)keys);
            std::vector<uint8_t> pixels((size_t)SCREEN_WIDTH * SCREEN_HEIGHT, PICTURE);
            draw_key_marks(pixels.data(), SCREEN_WIDTH, keys, row, LIT);
            const auto at = [&](int x, int y) { return pixels[(size_t)y * SCREEN_WIDTH + x]; };
            const int top = KEY_MARKS_TOP + row * (KEY_MARK_SIZE + KEY_MARK_GAP);
            for (int m = 0; m < KEY_MARK_COUNT; ++m) {
                const int left = KEY_MARKS_LEFT + m * (KEY_MARK_SIZE + KEY_MARK_GAP);
                const int middle = left + KEY_MARK_SIZE / 2;
                EXPECT_EQ(at(middle, top + KEY_MARK_SIZE / 2) == LIT, (keys & bits[m]) != 0)
                    << "mark " << m;
                // The middle column crosses the outline at the mark's top or bottom edge.
                bool outlined = false;
                for (int y = top; y < top + KEY_MARK_SIZE; ++y)
                    outlined |= at(middle, y) == LIT;
                EXPECT_TRUE(outlined) << "mark " << m;
            }
            // Nothing past the last mark, nor below the row.
            const int right = KEY_MARKS_LEFT + KEY_MARK_COUNT * (KEY_MARK_SIZE + KEY_MARK_GAP);
            EXPECT_EQ(at(right + 1, top + 2), PICTURE);
            EXPECT_EQ(at(KEY_MARKS_LEFT + 2, top + KEY_MARK_SIZE + 2), PICTURE);
            if (row == 1) {
                EXPECT_EQ(at(KEY_MARKS_LEFT + KEY_MARK_SIZE / 2, KEY_MARKS_TOP + 5), PICTURE)
                    << "row 0 left alone";
            }
        }
}

} // namespace
