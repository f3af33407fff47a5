// The map task: its states, the camera, the goal animation and what it draws.
#include "game/assets.h"
#include "game/phase_wait.h"
#include "tests/support/stage_world.h"

#include <vector>

namespace {

// Every slot the map draws from is filled with a colour of its own; the goal's five frames
// each have their own colour too.
constexpr uint8_t BACK = 10, BLOCK = 11, NEEDLE = 12, ONE_UP = 13, GOAL_FRAME_0 = 20;

class MapTest : public StageScreen {
  protected:
    void SetUp() override {
        StageScreen::SetUp();
        solid_slot(SPRITE_BACK, 40, 40, BACK);
        solid_slot(SPRITE_BLOCK, 48, 48, BLOCK);
        solid_slot(SPRITE_NEEDLE, 48, 48, NEEDLE);
        solid_slot(SPRITE_ONE_UP, 48, 48, ONE_UP);
        make_slot(&g_sprites[SPRITE_GOAL], 48, 240,
                  [](int, int y) { return (uint8_t)(GOAL_FRAME_0 + y / 48); });
        map_->update = phase_wait;
    }

    void tick() {
        clear_back_buffer();
        task_run_tick();
    }
    void place_player(float x, float y) {
        player()->x = x;
        player()->y = y;
    }
};

TEST_F(MapTest, WaitsForTheCountdownThenScrollsFromTheNextTick) {
    make_map(14, 10, TILE_BLOCK);
    tick();
    EXPECT_EQ(map_->update, phase_wait);
    EXPECT_EQ(back(0, 0), 0);
    game()->phase = PHASE_READY;
    tick();
    EXPECT_EQ(map_->update, map_scroll);
    EXPECT_EQ(back(0, 0), 0);
    tick();
    EXPECT_EQ(back(0, 0), BLOCK);
}

TEST_F(MapTest, TheCameraFollowsThePlayerWithinTheMap) {
    const struct {
        int32_t width, height;
        float x, y;
        int32_t camera_x, camera_y;
    } cases[] = {
        {30, 20, 295.5f, 215.5f, 0, 0}, // -0.5 truncates to 0
        {30, 20, 1000.0f, 500.0f, 704, 284},
        {30, 20, 2000.0f, 2000.0f, 800, 480}, // the right and bottom limits
        {30, 20, -100.0f, -100.0f, 0, 0},
        {30, 20, 1000.9f, 500.9f, 704, 284},
        {14, 10, 2000.0f, 1000.0f, 32, 0},
        {14, 10, 300.0f, 0.0f, 4, 0},
        {10, 8, 100.0f, 100.0f, -160, -96}, // narrower and lower than the screen: negative
        {0, 0, 100.0f, 100.0f, -640, -480},
    };
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        make_map(c.width, c.height);
        place_player(c.x, c.y);
        tick();
        EXPECT_EQ(map()->camera_x, c.camera_x);
        EXPECT_EQ(map()->camera_y, c.camera_y);
    }
}

TEST_F(MapTest, BackgroundIsFixedAndTilesFollowTheCamera) {
    make_map(30, 20);
    map()->tiles[3 * 30 + 10] = TILE_BLOCK; // map pixels (480..527, 144..191)
    map()->tiles[3 * 30 + 11] = TILE_NEEDLE;
    map()->tiles[3 * 30 + 12] = 7; // drawn as nothing
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    place_player(296.0f + 100.0f, 216.0f + 30.0f); // camera (100, 30)
    tick();
    ASSERT_EQ(map()->camera_x, 100);
    ASSERT_EQ(map()->camera_y, 30);
    EXPECT_EQ(back(380, 114), BLOCK);
    EXPECT_EQ(back(427, 161), BLOCK);
    EXPECT_EQ(back(428, 161), NEEDLE);
    EXPECT_EQ(back(476, 114), BACK);
    EXPECT_EQ(back(379, 114), BACK);
    EXPECT_EQ(back(380, 113), BACK);
    EXPECT_EQ(back(639, 479), BACK);
}

// A map of 10 columns is drawn against the right edge; the 4 columns left of it are outside
// the map and show the background.
TEST_F(MapTest, ANarrowMapIsDrawnRightAligned) {
    make_map(10, 10, TILE_BLOCK);
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    tick();
    ASSERT_EQ(map()->camera_x, -160);
    EXPECT_EQ(back(159, 100), BACK);
    EXPECT_EQ(back(160, 100), BLOCK);
    EXPECT_EQ(back(639, 100), BLOCK);
}

// Fourteen columns from camera_x / 48: with camera_x 47 they end at screen x 625.
TEST_F(MapTest, FourteenColumnsLeaveTheRightEdgeBareWhenTheCameraIsNearlyATileOn) {
    make_map(30, 10, TILE_BLOCK);
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    place_player(296.0f + 47.0f, 0.0f);
    tick();
    ASSERT_EQ(map()->camera_x, 47);
    EXPECT_EQ(back(624, 10), BLOCK);
    EXPECT_EQ(back(625, 10), BACK);
    // At the right limit the last column ends at the screen's edge.
    place_player(5000.0f, 0.0f);
    tick();
    ASSERT_EQ(map()->camera_x, 800);
    EXPECT_EQ(back(639, 10), BLOCK);
}

// With the camera at its lowest, the eleventh row would be below the map and is not read.
TEST_F(MapTest, RowsBelowTheMapAreNotRead) {
    make_map(14, 12, TILE_NEEDLE);
    map()->tiles[11 * 14 + 0] = TILE_BLOCK;
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    place_player(0.0f, 5000.0f);
    tick();
    ASSERT_EQ(map()->camera_y, 96);
    EXPECT_EQ(back(0, 479), BLOCK);
    EXPECT_EQ(back(48, 479), NEEDLE);
}

TEST_F(MapTest, EveryOneUpTileHidesOnceTaken) {
    make_map(14, 10);
    map()->tiles[0] = TILE_ONE_UP;
    map()->tiles[5] = TILE_ONE_UP;
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    tick();
    EXPECT_EQ(back(10, 10), ONE_UP);
    EXPECT_EQ(back(5 * 48 + 10, 10), ONE_UP);
    map()->one_up_taken = 1;
    tick();
    EXPECT_EQ(back(10, 10), BACK);
    EXPECT_EQ(back(5 * 48 + 10, 10), BACK);
}

TEST_F(MapTest, TheGoalTurnsThroughItsFramesWhileScrolling) {
    make_map(14, 10);
    map()->tiles[0] = TILE_GOAL;
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    const int frames[] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 0, 0, 0, 1};
    for (int expected : frames) {
        tick();
        EXPECT_EQ(back(20, 20), GOAL_FRAME_0 + expected) << "goal_frame " << map()->goal_frame;
    }
}

// After the goal the camera stays put and the goal turns eight times slower: from 0, a cycle
// of 100 ticks shows the frames for 19, 21, 20, 20 and 19 ticks, then wraps to 0.
TEST_F(MapTest, TheGoalFreezesTheCameraAndSlowsTheGoal) {
    make_map(30, 20);
    map()->tiles[0] = TILE_GOAL;
    map_->update = map_scroll;
    game()->phase = PHASE_PLAY;
    place_player(500.0f, 400.0f);
    game()->outcome = OUTCOME_GOAL;
    tick();
    ASSERT_EQ(map_->update, map_frozen);
    const int32_t camera_x = map()->camera_x, camera_y = map()->camera_y;
    map()->goal_frame = 0.0f;
    std::vector<int> shown(5, 0);
    int wrapped_at = 0;
    for (int t = 1; t <= 100; ++t) {
        place_player(1000.0f + t, 900.0f);
        tick();
        if (map()->goal_frame == 0.0f) {
            wrapped_at = t;
            break;
        }
        shown[(int)map()->goal_frame] += 1;
    }
    EXPECT_EQ(map()->camera_x, camera_x);
    EXPECT_EQ(map()->camera_y, camera_y);
    EXPECT_EQ(wrapped_at, 100);
    EXPECT_EQ(shown, (std::vector<int>{19, 21, 20, 20, 19}));
}

TEST_F(MapTest, FreeTilesEmptiesTheRecord) {
    make_map(3, 3);
    task_kill(map_);
    EXPECT_EQ(map()->tiles, nullptr);
}

} // namespace
