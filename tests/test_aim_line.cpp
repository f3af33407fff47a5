// The aim line ends where a shot fired now is stopped: the same steps as the shot's own flight,
// for aims in every quarter, with the camera away from the map's corner.
#include "game_fixture.h"

#include "game/live_tasks.h"
#include "shell/aim_line.h"

namespace {

// The game's tasks as a host finds them between ticks.
class AimLineTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_tasks_started = true;
    }
    void TearDown() override {
        g_tasks_started = false;
        PlayFixture::TearDown();
    }
};

TEST_F(AimLineTest, EndsWhereTheShotStops) {
    // A closed room, with a block in its middle for the line to meet on the way right.
    set_map({"##############", "#............#", "#............#", "#............#",
             "#.......#....#", "#............#", "#............#", "##############"});
    map()->camera_x = 30;
    map()->camera_y = 12;
    for (float aim : {0.0f, 4.0f, 9.0f, 13.0f, 18.0f, 22.0f, 27.0f, 31.0f, 35.0f}) {
        SCOPED_TRACE(aim);
        place(150.3f, 170.7f);
        player()->aim = aim;
        AimLine line;
        ASSERT_TRUE(live_aim_line(&line));
        EXPECT_EQ(line.x0, (int)(150.3f + 20.0f) - 30 + 4);
        EXPECT_EQ(line.y0, (int)(170.7f + 20.0f) - 12 + 4);
        // The shot as fire() makes it, flown until a block kills it.
        double vx, vy;
        shot_velocity(aim, &vx, &vy);
        Task* shot = shot_create(root_, (float)(150.3 + 20.0), (float)(170.7 + 20.0), (float)vx,
                                 (float)vy, true);
        ASSERT_NE(shot, nullptr);
        int32_t a = 0, b = 0;
        for (int step = 0; step < 200 && shot->status != TASK_DEAD; ++step) {
            const ShotRecord* s = record_of<ShotRecord>(shot);
            a = (int32_t)((double)s->x + (double)s->vx);
            b = (int32_t)((double)s->y + (double)s->vy);
            shot_fly(shot);
        }
        ASSERT_EQ(shot->status, TASK_DEAD);
        EXPECT_EQ(line.x1, a - 30 + 4);
        EXPECT_EQ(line.y1, b - 12 + 4);
    }
}

// The dots: from the frame's rim on, none inside the frame, none past the block.
TEST_F(AimLineTest, DotsFromTheRimToTheBlock) {
    set_map({"##########", "#........#", "#........#", "#........#", "##########"});
    place(100.0f, 100.0f);
    player()->aim = 27.0f; // right, along row 124 to the block at x 432
    std::vector<uint8_t> picture(640 * 480, 7);
    draw_aim_line(picture.data(), 640);
    int first = -1, last = -1;
    for (int x = 0; x < 640; ++x)
        if (picture[124 * 640 + x] == 255) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_GE(first, 124 + 24 - 2);
    EXPECT_LE(first, 124 + 24 + 2);
    EXPECT_LE(last, 432 - 4);
    EXPECT_GT(last, 432 - 4 - 12);
    for (int y = 0; y < 480; ++y) {
        if (y >= 121 && y <= 127) continue;
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(picture[y * 640 + x], 7) << x << "," << y;
    }
}

} // namespace
