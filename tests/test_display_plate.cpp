// The pause plate's place: the middle of the picture, unless it would hide the balloon and its
// nozzle there.
#include "display/plate.h"
#include "media/screen_size.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The rows and columns the plate covers, drawn over a picture of entry 7.
PictureBox plate_drawn(const std::optional<PictureBox>& in_view) {
    std::vector<uint8_t> picture(SCREEN_WIDTH * SCREEN_HEIGHT, 7);
    draw_pause_plate(picture.data(), SCREEN_WIDTH, in_view ? &*in_view : nullptr);
    // Both ranges start inside out, so the first changed pixel sets all four edges. With nothing
    // drawn the height comes out as -SCREEN_HEIGHT, which fails the check for 51.
    int top = SCREEN_HEIGHT, bottom = -1, left = SCREEN_WIDTH, right = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (picture[y * SCREEN_WIDTH + x] != 7) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    // Both edges are inclusive, hence the + 1: rows 214 to 264 make a height of 51.
    return {left, top, right - left + 1, bottom - top + 1};
}

TEST(PausePlate, LeavesTheBalloonInView) {
    struct Case {
        const char* what;
        std::optional<PictureBox> balloon;
        int plate_top;
    };
    // A plate that has to move ends 24 rows above the frame, so its top is the frame's y less 75
    // (51 + 24): 167 gives 92, and the plate covers rows 92 to 142.
    const Case cases[] = {
        {"no stage", std::nullopt, 214},
        {"the balloon in the middle, as the camera keeps it", PictureBox{296, 216, 48, 48}, 141},
        {"beside the plate's columns", PictureBox{40, 216, 48, 48}, 214},
        {"its frame's last row on the row above the plate", PictureBox{296, 166, 48, 48}, 214},
        {"one row lower, the highest the plate goes", PictureBox{296, 167, 48, 48}, 92},
        {"its top on the plate's last row", PictureBox{296, 264, 48, 48}, 189},
        {"one row lower", PictureBox{296, 265, 48, 48}, 214},
        {"its right edge on the plate's first column", PictureBox{70, 216, 48, 48}, 141},
        {"its left edge on the plate's last column", PictureBox{521, 216, 48, 48}, 141},
        {"one column further", PictureBox{522, 216, 48, 48}, 214},
    };
    for (const Case& c : cases) {
        const PictureBox plate = plate_drawn(c.balloon);
        EXPECT_EQ(plate.y, c.plate_top) << c.what;
        EXPECT_EQ(plate.height, 51) << c.what;
        EXPECT_EQ(plate.x, (SCREEN_WIDTH - plate.width) / 2) << c.what;
        // Without a balloon there is no frame to compare, and an empty optional must not be
        // dereferenced.
        if (!c.balloon) continue;
        const PictureBox& b = *c.balloon;
        // Strict comparisons let edges touch: a frame at y 166 ends at 166 + 48 = 214, the plate's
        // top, and does not overlap.
        const bool overlaps = b.x < plate.x + plate.width && plate.x < b.x + b.width &&
                              b.y < plate.y + plate.height && plate.y < b.y + b.height;
        EXPECT_FALSE(overlaps) << c.what;
    }
}

} // namespace
