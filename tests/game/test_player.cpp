// The player's playing tick: turning, firing and recoil, damping and sinking, needles, the
// contact rule for blocks and platforms, the one-up, the goal and the goal exit.
#include "game/assets.h"
#include "game/keys.h"
#include "tests/support/game_fixture.h"

#include <cmath>

namespace {

using PlayerTest = PlayFixture;

// Sets a key's state as the last poll left it and whether it is down now.
void key(int virtual_key, KeyState* state, KeyState before, bool down) {
    *state = before;
    headless_set_key(virtual_key, down);
}

TEST_F(PlayerTest, TurnsOneStepOnAPressAndTwoWhileHeldWrappingAround) {
    struct Case {
        float aim;
        KeyState up_before;
        bool up_down;
        KeyState down_before;
        bool down_down;
        float expected;
    };
    const Case cases[] = {
        {10, KEY_STATE_UP, true, KEY_STATE_UP, false, 9},     // Up pressed
        {10, KEY_STATE_HELD, true, KEY_STATE_UP, false, 8},   // Up held
        {10, KEY_STATE_UP, false, KEY_STATE_UP, true, 11},    // Down pressed
        {10, KEY_STATE_HELD, true, KEY_STATE_HELD, true, 10}, // both held
        {10, KEY_STATE_UP, true, KEY_STATE_HELD, true, 11},   // Up pressed, Down held
        {0, KEY_STATE_HELD, true, KEY_STATE_UP, false, 34},
        {35, KEY_STATE_UP, false, KEY_STATE_HELD, true, 1},
        {35, KEY_STATE_UP, false, KEY_STATE_UP, true, 0},
        {0, KEY_STATE_RELEASED, true, KEY_STATE_UP, false, 34}, // down again after a release: held
    };
    for (const Case& c : cases) {
        player()->aim = c.aim;
        key(KEY_UP, &g_player_keys.up, c.up_before, c.up_down);
        key(KEY_DOWN, &g_player_keys.down, c.down_before, c.down_down);
        step();
        EXPECT_EQ(player()->aim, c.expected) << "from aim " << c.aim;
    }
}

TEST_F(PlayerTest, NeitherTurnsNorFiresBeforePlayBegins) {
    game()->phase = PHASE_READY;
    headless_set_key(KEY_DOWN, true);
    headless_set_key(KEY_SPACE, true);
    place(240, 240);
    step();
    EXPECT_EQ(player()->aim, 0);
    EXPECT_EQ(player()->y, 240); // no sinking either
    EXPECT_EQ(count_tasks(shot_fly), 0);
    // The keys were not polled, so the first playing tick sees them pressed.
    EXPECT_EQ(g_player_keys.down, KEY_STATE_UP);
}

TEST_F(PlayerTest, FiresAlongTheAimAndIsKickedBackAtTwiceTheShotSpeed) {
    struct Case {
        float aim;
        float shot_vx, shot_vy; // pixels per tick, y down
    };
    const Case cases[] = {
        {0, 0, 5},                 // down: the balloon is kicked up
        {9, -5, 0},                // left
        {18, 0, -5},               // up
        {27, 5, 0},                // right
        {28, 4.92404f, 0.868241f}, // right, 10 degrees below the horizontal
        {35, 0.868241f, 4.92404f}, // down, 10 degrees to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim);
        task_kill_priority(PRIORITY_SHOT); // the last case's shot
        sound_log_clear();
        place(480, 480);
        player()->aim = c.aim;
        player()->shot_tick = 0;
        key(KEY_SPACE, &g_player_keys.space, KEY_STATE_UP, true);
        step();

        Task* shot_task = find_task(shot_fly);
        ASSERT_NE(shot_task, nullptr);
        const ShotRecord* shot = record_of<ShotRecord>(shot_task);
        EXPECT_EQ(shot_task->owner, root_);
        EXPECT_NEAR(shot->vx, c.shot_vx, 1e-4);
        EXPECT_NEAR(shot->vy, c.shot_vy, 1e-4);
        EXPECT_EQ(shot->x, 500);
        EXPECT_EQ(shot->y, 500);
        EXPECT_EQ(shot->w, 8);
        EXPECT_EQ(shot->h, 8);
        EXPECT_EQ(shot->sprite, SPRITE_SHOT);
        EXPECT_EQ(shot->from_player, 1);
        // The recoil (twice the shot's speed) replaces the velocity and is damped by 0.9 in
        // the same tick, which moves the balloon by it plus the sinking step.
        EXPECT_NEAR(player()->vx, -1.8 * c.shot_vx, 1e-4);
        EXPECT_NEAR(player()->vy, -1.8 * c.shot_vy, 1e-4);
        EXPECT_NEAR(player()->x, 480 - 1.8 * c.shot_vx, 1e-3);
        EXPECT_NEAR(player()->y, 480 - 1.8 * c.shot_vy + 0.4, 1e-3);
        EXPECT_EQ(player()->shot_tick, platform_tick_count());
        EXPECT_EQ(sound_ops(SOUND_SHOT, SOUND_OP_PLAY), 1);
    }
}

// One shot in open space: the kick dies away in 21 ticks.
TEST_F(PlayerTest, OneShotCarriesTheBalloonAbout80PixelsSidewaysOr72Up) {
    struct Case {
        float aim;
        double dx, dy; // at the end of the kick
    };
    for (const Case& c : {Case{9, 80.15, 8.4}, Case{0, 0, -71.75}}) {
        place(480, 480);
        player()->aim = c.aim;
        player()->shot_tick = 0;
        headless_set_key(KEY_SPACE, true);
        step();
        headless_set_key(KEY_SPACE, false);
        for (int i = 1; i < 21; ++i)
            step();
        EXPECT_NEAR(player()->x - 480, c.dx, 0.05) << "aim " << c.aim;
        EXPECT_NEAR(player()->y - 480, c.dy, 0.05) << "aim " << c.aim;
        step(); // the kick is below 1 pixel: cut to 0, only the sinking is left
        EXPECT_EQ(player()->vx, 0);
        EXPECT_NEAR(player()->x - 480, c.dx, 0.05) << "aim " << c.aim;
        EXPECT_NEAR(player()->y - 480, c.dy + 0.4, 0.05) << "aim " << c.aim;
    }
}

TEST_F(PlayerTest, HeldSpaceFiresAgainOnlyOnTheTickAfterTheCoolDownEnds) {
    headless_set_key(KEY_SPACE, true);
    std::vector<int> firing_ticks;
    for (int i = 0; i < 30; ++i) {
        place(480, 480);
        int before = count_tasks(shot_fly);
        step();
        if (count_tasks(shot_fly) > before) firing_ticks.push_back(i);
    }
    // 650 ms after a shot clears the cool-down; the next tick fires: every 700 ms.
    EXPECT_EQ(firing_ticks, (std::vector<int>{0, 14, 28}));
}

TEST_F(PlayerTest, WithThePoolFullAShotFiresNothingAndGivesNoRecoil) {
    fill_pool();
    place(480, 480);
    headless_set_key(KEY_SPACE, true);
    step();
    EXPECT_EQ(count_tasks(shot_fly), 0);
    EXPECT_EQ(player()->vx, 0);
    EXPECT_NEAR(player()->y, 480.4, 1e-4);
    EXPECT_EQ(player()->shot_tick, 0u); // free to fire as soon as a slot is free
    EXPECT_EQ(sound_ops(SOUND_SHOT, SOUND_OP_PLAY), 0);
}

TEST_F(PlayerTest, DampingCutsAVelocityToZeroOnceItFallsBelowOnePixel) {
    struct Case {
        float v, damped;
    };
    const Case cases[] = {{1.1f, 0}, {-1.2f, -1.08f}, {10, 9}, {-1.1f, 0}};
    for (const Case& c : cases) {
        place(480, 480, c.v, 0);
        step();
        EXPECT_FLOAT_EQ(player()->vx, c.damped) << c.v;
        EXPECT_FLOAT_EQ(player()->x, 480 + c.damped) << c.v;
    }
}

TEST_F(PlayerTest, LeftAloneTheBalloonSinksFourTenthsOfAPixelEveryTick) {
    place(480, 100);
    for (int i = 0; i < 400; ++i) {
        float before = player()->y;
        step();
        ASSERT_NEAR(player()->y - before, 0.4, 1e-4) << "tick " << i;
    }
    EXPECT_NEAR(player()->y, 260, 0.01);
    EXPECT_NEAR(player()->vy, 0, 1e-6);
}

// The needle tile's corner at (240, 240); the balloon at rest, so its predicted corner is its
// position (the sinking step truncates away).
TEST_F(PlayerTest, ANeedleBurstsTheBalloonWithin34PixelsOfItsCorner) {
    set_map({".......", ".......", ".......", ".......", ".......", ".....^."});
    struct Case {
        int dx, dy;
        bool bursts;
    };
    const Case cases[] = {
        {-34, 0, true},  {-35, 0, false}, {34, 0, true},     {0, -34, true},
        {0, -35, false}, {24, 24, true},  {-25, -24, false}, {-24, -25, false},
    };
    for (const Case& c : cases) {
        game()->outcome = OUTCOME_NONE;
        place(240.0f + c.dx, 240.0f + c.dy);
        player()->shot_tick = platform_tick_count(); // a shot just fired
        step();
        EXPECT_EQ(game()->outcome, c.bursts ? OUTCOME_MISS : OUTCOME_NONE) << c.dx << ", " << c.dy;
        EXPECT_EQ(player()->shot_tick == 0, c.bursts) << c.dx << ", " << c.dy;
    }
}

// One block at (240, 240)-(288, 288); the balloon's 40 x 40 square sits 4 pixels inside its box.
TEST_F(PlayerTest, ABlockStopsTheMotionAcrossIt) {
    set_map({"......", "......", "......", "......", "......", ".....#"});
    struct Case {
        const char* what;
        float x, y, vx, vy;               // before the tick
        float after_x, after_y, after_vx; // after it
    };
    const Case cases[] = {
        {"square's edge predicted exactly on the block's: no contact", 191.5f, 240, 5, 0, 196,
         240.4f, 4.5f},
        {"beside it: the sideways motion stops, sinking goes on", 192.5f, 240, 5, 0, 192.5f, 240.4f,
         0},
        {"inside it: held still", 240, 240, 0, 0, 240, 240, 0},
        {"top edge within 0.4 of its bottom: sinks clear", 240, 283.8f, 0, -2, 240, 284.2f, 0},
        {"resting on it: held", 240, 195.8f, 0, 10, 240, 195.8f, 0},
        {"falling onto it: comes down at the sinking speed", 240, 190, 0, 10, 240, 190.4f, 0},
        {"rising into it from below: stops rising and sinks", 240, 290, 0, -10, 240, 290.4f, 0},
    };
    for (const Case& c : cases) {
        place(c.x, c.y, c.vx, c.vy);
        step();
        EXPECT_NEAR(player()->x, c.after_x, 1e-4) << c.what;
        EXPECT_NEAR(player()->y, c.after_y, 1e-4) << c.what;
        EXPECT_NEAR(player()->vx, c.after_vx, 1e-4) << c.what;
    }
}

TEST_F(PlayerTest, ASinkingBalloonComesToRestOnAFloorAndStays) {
    set_map({"......", "......", "......", "......", "......", "######"});
    place(96, 180);
    for (int i = 0; i < 200; ++i)
        step();
    float rest = player()->y;
    EXPECT_GT(rest + 44, 240); // a little into the floor
    EXPECT_LT(rest + 44, 241.3);
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(player()->y, rest);
}

// A 48 x 48 enemy at (240, 240), the balloon's frame 2 pixels to its left and moving right.
TEST_F(PlayerTest, OnlyHarmlessEnemiesAreSolidAndTheyStopTheWholeFrame) {
    struct Case {
        int32_t harmful;
        bool stops;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        enemies_.clear();
        add_enemy(240, 240, 48, 48, c.harmful);
        place(190, 240, 5, 0);
        step();
        EXPECT_FLOAT_EQ(player()->x, c.stops ? 190.0f : 194.5f) << "harmful " << c.harmful;
    }
    // A block in the same place lets the frame overlap it: only the balloon's square counts.
    enemies_.clear();
    game()->enemy_count = 0;
    set_map({"......", "......", "......", "......", "......", ".....#"});
    place(190, 240, 5, 0);
    step();
    EXPECT_FLOAT_EQ(player()->x, 194.5f);
}

// A platform's box comes from the stage file whole: as wide or as tall as an int allows, it
// stops the frame as a 48-pixel one does, instead of wrapping to an edge before its own.
TEST_F(PlayerTest, APlatformAsLargeAsTheFileAllowsStopsTheFrameAsASmallOneDoes) {
    struct Case {
        int32_t w, h;
        float x, y, vx, vy;
    };
    const Case cases[] = {{INT32_MAX, 48, 190, 240, 5, 0}, {48, INT32_MAX, 240, 190, 0, 5}};
    for (const Case& c : cases) {
        float small[2], large[2];
        for (float* result : {small, large}) {
            enemies_.clear();
            add_enemy(240, 240, result == small ? 48 : c.w, result == small ? 48 : c.h, 0);
            place(c.x, c.y, c.vx, c.vy);
            step();
            result[0] = player()->x;
            result[1] = player()->y;
        }
        EXPECT_LT(small[0] + small[1], c.x + c.y + 5) << "the small platform stops the frame";
        EXPECT_FLOAT_EQ(large[0], small[0]) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(large[1], small[1]) << c.w << " x " << c.h;
    }
}

// The floor under the balloon holds it at its height; the prediction made again after that
// contact no longer reaches the platform to the lower right, which the first one clipped.
TEST_F(PlayerTest, EachContactIsJudgedOnThePredictionLeftByTheOnesBefore) {
    add_enemy(100, 148, 48, 10, 0); // floor: the frame's bottom edge lies on it
    add_enemy(150, 150, 48, 48, 0); // below and right of the frame
    place(100, 100, 10, 10);
    step();
    EXPECT_FLOAT_EQ(player()->x, 109); // the platform did not stop the sideways motion
    EXPECT_FLOAT_EQ(player()->y, 100); // the floor held it
}

// The goal tile at (240, 240), its centre at (264, 264).
TEST_F(PlayerTest, TheGoalCountsOnlyWithItsCentreStrictlyInsideTheFrame) {
    set_map({"......", "......", "......", "......", "......", ".....G"});
    struct Case {
        float x, y;
        bool reached;
    };
    const Case cases[] = {
        {264, 240, false}, {216, 240, false}, {263.5f, 240, true}, {216.5f, 240, true},
        {240, 264, false}, {240, 216, false}, {240, 216.5f, true},
    };
    for (const Case& c : cases) {
        game()->outcome = OUTCOME_NONE;
        player_->update = player_control;
        place(c.x, c.y);
        step();
        EXPECT_EQ(game()->outcome, c.reached ? OUTCOME_GOAL : OUTCOME_NONE) << c.x << ", " << c.y;
        EXPECT_EQ(player_->update == player_goal_spin, c.reached) << c.x << ", " << c.y;
    }
}

TEST_F(PlayerTest, AGoalFoundAfterANeedleInTheSameTickReplacesTheMiss) {
    set_map({"......", "......", "......", "......", "....^G"});
    place(216.5f, 192);
    step();
    EXPECT_EQ(game()->outcome, OUTCOME_GOAL);
    EXPECT_EQ(sound_ops(SOUND_GOAL, SOUND_OP_PLAY), 1);
}

TEST_F(PlayerTest, AfterTheGoalTheFrameSpinsBackToAimZeroAndTheBalloonRisesEverFaster) {
    struct Case {
        float aim;
        int spin_ticks;
    };
    for (const Case& c : {Case{0, 18}, Case{35, 1}, Case{17, 10}}) {
        player_->update = player_goal_spin;
        place(240, 240, 3, 7);
        player()->aim = c.aim;
        int ticks = 0;
        while (player_->update == player_goal_spin && ticks < 40) {
            player_goal_spin(player_);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.spin_ticks) << "from aim " << c.aim;
        EXPECT_EQ(player()->aim, 0);
        EXPECT_EQ(player()->y, 240); // no motion while spinning
    }
    ASSERT_EQ(player_->update, player_goal_rise);
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        player_goal_rise(player_);
        heights.push_back(player()->y);
    }
    EXPECT_EQ(heights, (std::vector<float>{235, 225, 210, 190}));
    EXPECT_EQ(player()->x, 240);
}

// The one-up tile at (240, 192); the camera at (100, 50) puts it on the screen at (140, 142).
TEST_F(PlayerTest, TheOneUpIsCollectedOnceForALifeTwentySecondsAndAPopUp) {
    set_map({"......", "......", "......", "......", ".....+"});
    map()->camera_x = 100;
    map()->camera_y = 50;
    game()->hurry_playing = 1;
    place(200, 160);
    step();
    EXPECT_EQ(map()->one_up_taken, 1);
    EXPECT_EQ(game()->lives, 6);
    EXPECT_EQ(game()->time_limit, 80);
    EXPECT_EQ(sound_ops(SOUND_ONE_UP, SOUND_OP_PLAY), 1);
    EXPECT_EQ(game()->hurry_playing, 0);
    EXPECT_EQ(sound_ops(SOUND_HURRY, SOUND_OP_STOP), 1);
    Task* popup = find_task(popup_fly);
    ASSERT_NE(popup, nullptr);
    const PopupRecord* r = record_of<PopupRecord>(popup);
    EXPECT_EQ(r->x, 140);
    EXPECT_EQ(r->y, 142);
    EXPECT_EQ(r->vx, -12); // (20 - 140) / 10
    EXPECT_EQ(r->vy, 29);  // (440 - 142) / 10, truncated
    EXPECT_EQ(r->frames_left, 10);

    sound_log_clear();
    step();
    EXPECT_EQ(game()->lives, 6);
    EXPECT_EQ(count_tasks(popup_fly), 1);
    EXPECT_EQ(sound_ops(SOUND_ONE_UP, SOUND_OP_PLAY), 0);
}

TEST_F(PlayerTest, TheOneUpCountsEvenWithNoSlotForItsPopUp) {
    set_map({"......", "......", "......", "......", ".....+"});
    fill_pool();
    place(240, 192);
    step();
    EXPECT_EQ(game()->lives, 6);
    EXPECT_EQ(game()->time_limit, 80);
    EXPECT_EQ(count_tasks(popup_fly), 0);
}

// Without a one-up tile its recorded position stays at the origin; a balloon that reaches into
// the top-left tile finds no invisible one-up there.
TEST_F(PlayerTest, AStageWithoutAOneUpHasNoneAtTheOrigin) {
    set_map({"......", "......", "......"});
    place(20, 20);
    step();
    EXPECT_EQ(game()->lives, 5);
    EXPECT_EQ(map()->one_up_taken, 0);
}

TEST_F(PlayerTest, ThePopUpFliesTenTicksToTheLivesDisplay) {
    struct Case {
        int x0, y0, vx, vy, end_x, end_y;
    };
    for (const Case& c : {Case{300, 200, -28, 24, 20, 440}, Case{305, 200, -28, 24, 25, 440},
                          Case{0, 0, 2, 44, 20, 440}}) {
        Task* popup = task_create(popup_fly, nullptr, PRIORITY_POPUP);
        PopupRecord* r = record_of<PopupRecord>(popup);
        *r = PopupRecord{c.x0, c.y0, (20 - c.x0) / 10, (440 - c.y0) / 10, 10};
        EXPECT_EQ(r->vx, c.vx);
        EXPECT_EQ(r->vy, c.vy);
        for (int k = 1; k <= 10; ++k) {
            ASSERT_EQ(popup->status, TASK_ACTIVE) << "tick " << k;
            popup_fly(popup);
            EXPECT_EQ(r->x, c.x0 + k * c.vx);
            EXPECT_EQ(r->y, c.y0 + k * c.vy);
        }
        EXPECT_EQ(r->x, c.end_x);
        EXPECT_EQ(r->y, c.end_y);
        EXPECT_EQ(popup->status, TASK_DEAD);
    }
}

} // namespace
