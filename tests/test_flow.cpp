// Whole games through the root task's states: title, intro, countdown, play and every outcome.
#include "game/assets.h"
#include "game/live_tasks.h"
#include "game_fixture.h"

#include <algorithm>

namespace {

using FlowTest = GameFixture;

bool palette_is(int index, int red, int green, int blue) {
    Rgb c = display_palette_entry(index);
    return c.red == red && c.green == green && c.blue == blue;
}

// The continue prompt's count, one character centred on the screen.
char countdown_digit() {
    return text_at(SCREEN_WIDTH / 2 - FONT_CELL / 2, COUNT_Y, 1)[0];
}

TEST_F(FlowTest, ASpaceAlreadyDownAtTheFirstPollStartsStageOneWithFiveLives) {
    data_.write_stage(1, sinking_stage(60, '.'));
    headless_set_key(KEY_SPACE, true);
    tick(); // title_setup: the title tasks first run in the next tick
    EXPECT_EQ(count_tasks(title_bob), 1);
    EXPECT_EQ(count_tasks(title_backdrop), 1);
    tick();
    EXPECT_EQ(root()->update, stage_setup);
    EXPECT_EQ(game()->stage, 1);
    EXPECT_EQ(game()->lives, 5);
    EXPECT_EQ(count_tasks(title_bob), 0);
    EXPECT_EQ(count_tasks(title_backdrop), 0);
    EXPECT_EQ(g_task_pool.live_count, 1);
}

class IntroTest : public FlowTest {
  protected:
    // Stage `stage` from its stage_setup to the end of its intro; the number is drawn at at.
    void check_intro(int stage, const char* number, ScreenPoint at) {
        data_.write_stage(stage, sinking_stage(120, '.'));
        start_game();
        game()->stage = stage;
        tick();                     // stage_setup
        EXPECT_EQ(back(5, 5), 255); // already white in this tick
        tick();                     // stage_load, and the intro in the same tick
        EXPECT_EQ(root()->update, stage_intro);
        EXPECT_EQ(digits_at(at, (int)std::string(number).size()), number);
        EXPECT_EQ(back(at.x - 1, 210), STAGE_SET_MARK + SPRITE_STAGE_LABEL);
        EXPECT_EQ(digits_at(INTRO_TIME_LIMIT_AT, 3), "120");
        EXPECT_EQ(text_at(LOADING_AT.x, LOADING_AT.y, 10), "NOWLOADING");
        EXPECT_EQ(back(5, 5), 255);
        EXPECT_EQ(game()->phase, PHASE_INTRO);
        EXPECT_TRUE(palette_is(PALETTE_LIVE_LIGHT, 0, 0, 0));
        EXPECT_TRUE(palette_is(PALETTE_LIVE_ACCENT, 0, 0, 0));

        tick(4000 - TICK_MS - 1); // 3999 ms after stage_setup
        EXPECT_EQ(root()->update, stage_intro);
        tick(1);
        EXPECT_EQ(root()->update, ready_countdown);
        EXPECT_EQ(game()->phase, PHASE_READY);
        EXPECT_EQ(g_fill_value, 0u);
    }
};

TEST_F(IntroTest, StageNineIsOneDigitAtX337) {
    check_intro(9, "9", INTRO_STAGE_AT);
}
TEST_F(IntroTest, StageTenIsTwoDigitsAtX325) {
    check_intro(10, "10", INTRO_STAGE_TWO_DIGITS_AT);
}

// The stage tasks are made once; the file is tried again every tick and the bitmaps are not
// loaded again (the block picture, deleted after the first load, stays in its slot).
TEST_F(FlowTest, AMissingStageFileKeepsTheIntroUpUntilTheFileCanBeRead) {
    start_game();
    tick(); // stage_setup
    tick(); // stage_load: no file
    EXPECT_EQ(root()->update, stage_read);
    std::filesystem::remove("bmp/block.bmp");
    for (int i = 0; i < 200; ++i)
        tick();
    EXPECT_EQ(root()->update, stage_read);
    EXPECT_EQ(game()->phase, PHASE_INTRO);
    EXPECT_EQ(g_task_pool.live_count, 5); // root, player, map, balloon, HUD
    EXPECT_EQ(text_at(LOADING_AT.x, LOADING_AT.y, 10), "NOWLOADING");
    EXPECT_EQ(back(5, 5), 255);
    EXPECT_NE(g_sprites[SPRITE_BLOCK].surface, nullptr);

    data_.write_stage(1, sinking_stage(60, '.'));
    tick(); // read at last; the intro's four seconds are long over
    EXPECT_EQ(root()->update, ready_countdown);
    EXPECT_EQ(player()->x, 96);
    EXPECT_EQ(player()->y, 336);
    EXPECT_TRUE(run_until(play_watch, 100));
    EXPECT_EQ(g_task_pool.live_count, 5);
}

class CountdownTest : public FlowTest {
  protected:
    // To the tick in which the intro ends: the countdown's clock starts there.
    void SetUp() override {
        FlowTest::SetUp();
        start_sinking_game('.');
        ASSERT_TRUE(run_until(ready_countdown));
    }
    static uint8_t banner_pixel() { return back(306, 239); }
};

TEST_F(CountdownTest, ReadyThreeTimesWithABeepEachThenGoThenPlay) {
    struct Step {
        uint32_t advance; // ms since the last tick
        uint8_t shown;    // READY_MARK, GO_MARK or neither (0)
        int beeps;
        int go_sounds;
    };
    const Step steps[] = {
        {0, READY_MARK, 1, 0},   // e = 0
        {499, READY_MARK, 0, 0}, // 499
        {1, 0, 0, 0},            // 500
        {499, 0, 0, 0},          // 999
        {1, READY_MARK, 1, 0},   // 1000
        {499, READY_MARK, 0, 0}, // 1499
        {1, 0, 0, 0},            // 1500
        {500, READY_MARK, 1, 0}, // 2000
        {499, READY_MARK, 0, 0}, // 2499
        {1, 0, 0, 0},            // 2500
        {500, GO_MARK, 0, 1},    // 3000
        {999, GO_MARK, 0, 0},    // 3999
        {1, 0, 0, 0},            // 4000: play begins, nothing drawn
    };
    uint32_t e = 0;
    for (const Step& s : steps) {
        e += s.advance;
        tick(s.advance);
        uint8_t shown = banner_pixel();
        EXPECT_EQ(shown == READY_MARK || shown == GO_MARK ? shown : 0, s.shown) << "e = " << e;
        EXPECT_EQ(sound_ops(SOUND_READY, SOUND_OP_PLAY), s.beeps) << "e = " << e;
        EXPECT_EQ(sound_ops(SOUND_GO, SOUND_OP_PLAY), s.go_sounds) << "e = " << e;
        if (e < 4000) {
            EXPECT_EQ(game()->phase, PHASE_READY) << "e = " << e;
        }
    }
    EXPECT_EQ(root()->update, play_watch);
    EXPECT_EQ(game()->phase, PHASE_PLAY);
    EXPECT_TRUE(palette_is(PALETTE_LIVE_LIGHT, 0, 128, 255));
    EXPECT_TRUE(palette_is(PALETTE_LIVE_ACCENT, 0, 0, 0));
    EXPECT_FALSE(g_countdown.beep_played[0] || g_countdown.beep_played[1] ||
                 g_countdown.beep_played[2] || g_countdown.go_played);
}

TEST_F(CountdownTest, ALateTickPlaysOnlyTheNextBeepOwedAndNoneOutsideTheWindows) {
    struct Step {
        uint32_t advance;
        int beeps;
    };
    const Step steps[] = {
        {0, 1},    // e = 0: the first
        {1600, 0}, // 1600: between windows; the second is owed but not played here
        {400, 1},  // 2000: the second, not the third
        {50, 1},   // 2050: the third
        {50, 0},   // 2100
        {1000, 0}, // 3100: GO
    };
    for (const Step& s : steps) {
        tick(s.advance);
        EXPECT_EQ(sound_ops(SOUND_READY, SOUND_OP_PLAY), s.beeps) << "after " << s.advance;
    }
}

// Play on a stage of 60 seconds where nothing happens: the balloon sinks to the floor.
TEST_F(FlowTest, TheTimeLeftStartsAtSixtyAndRunsOutExactlySixtySecondsAfterPlayBegins) {
    start_sinking_game('.');
    ASSERT_TRUE(run_until(play_watch));
    const uint32_t play_start = game()->phase_tick;
    tick(); // the HUD sees play begin
    tick(); // its first playing tick
    EXPECT_EQ(time_digits(), "060");
    while (platform_tick_count() - play_start < 59950)
        tick();
    EXPECT_EQ(root()->update, play_watch);
    EXPECT_EQ(time_digits(), "001");
    tick(); // 60 000 ms
    EXPECT_EQ(root()->update, miss_wait);
    EXPECT_EQ(game()->hud_task->update, banner_time_over);
    EXPECT_EQ(game()->balloon_task->update, balloon_burst);
    EXPECT_EQ(game()->player_task->update, idle);
    EXPECT_EQ(sound_ops(SOUND_MISS, SOUND_OP_PLAY), 1);
    EXPECT_EQ(sound_ops(SOUND_HURRY, SOUND_OP_STOP), 1);
    EXPECT_TRUE(palette_is(PALETTE_LIVE_ACCENT, 255, 255, 0));
    tick();
    EXPECT_EQ(word_at(170, 10), "TIME OVER!");
    EXPECT_EQ(game()->lives, 5);
}

TEST_F(FlowTest, AGoalOnStageOneShowsTheFrozenTimeLeftAndLeadsToStageTwo) {
    data_.write_stage(1, sinking_stage(60, 'G'));
    data_.write_stage(2, sinking_stage(90, '.'));
    start_game();
    ASSERT_TRUE(run_until(play_watch));
    const uint32_t play_start = game()->phase_tick;
    ASSERT_TRUE(run_until(stage_clear_wait, 200)); // the balloon sinks onto the goal
    const int32_t left = 60 - (int32_t)((platform_tick_count() - play_start) / 1000);
    EXPECT_EQ(game()->stage_time_left[0], left);
    EXPECT_EQ(sound_ops(SOUND_GOAL, SOUND_OP_PLAY), 1);
    EXPECT_TRUE(palette_is(PALETTE_LIVE_ACCENT, 0, 128, 255));
    EXPECT_EQ(game()->hud_task, nullptr);
    EXPECT_EQ(game()->player_task->update, player_goal_spin);

    tick(); // the banner is made
    ASSERT_NE(game()->hud_task, nullptr);
    EXPECT_EQ(game()->hud_task->update, banner_stage_clear);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%03d", left);
    for (int i = 0; i < 55; ++i)
        tick();
    EXPECT_EQ(time_digits(), expected); // 2.8 seconds on, the same
    EXPECT_EQ(word_at(155, 11), "STAGE CLEAR");
    EXPECT_EQ(lives_digits(), "5-");
    EXPECT_EQ(root()->update, stage_clear_wait);

    ASSERT_TRUE(run_until(stage_setup, 5));
    EXPECT_EQ(game()->stage, 2);
    EXPECT_EQ(game()->outcome, OUTCOME_NONE);
    EXPECT_EQ(g_task_pool.live_count, 1);
    tick();
    tick();
    EXPECT_EQ(digits_at(INTRO_STAGE_AT, 1), "2");
    EXPECT_EQ(digits_at(INTRO_TIME_LIMIT_AT, 3), "090");
}

// The tasks that fill the pool die with the stage attempt, so the next stage has its slots.
TEST_F(FlowTest, WithThePoolFullAtAGoalTheClearBannerIsLeftOutAndTheNextStageStillComes) {
    data_.write_stage(1, sinking_stage(60, 'G'));
    data_.write_stage(2, sinking_stage(90, '.'));
    start_game();
    ASSERT_TRUE(run_until(stage_clear_wait));
    fill_pool();
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(game()->hud_task, nullptr);
    EXPECT_EQ(count_tasks(banner_stage_clear), 0);
    EXPECT_EQ(time_digits(), "---");
    ASSERT_TRUE(run_until(stage_setup, 41));
    EXPECT_EQ(game()->stage, 2);
    EXPECT_TRUE(run_until(play_watch));
    EXPECT_EQ(game()->hud_task->update, phase_wait);
}

// Where a host finds the balloon's frame between ticks (the pause plate leaves it in view): not
// on the title, on the start tile once play begins (the camera stays at the top left of this
// 14 x 10 stage), and not again once the game is back on the title.
TEST_F(FlowTest, TheBalloonsFrameAsAHostFindsItBetweenTicks) {
    PictureBox box{};
    tick();
    EXPECT_FALSE(live_balloon_box(&box));
    start_sinking_game('^');
    ASSERT_TRUE(run_until(play_watch));
    ASSERT_TRUE(live_balloon_box(&box));
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.width, box.height}),
              std::vector<int>({2 * TILE_SIZE, 7 * TILE_SIZE, TILE_SIZE, TILE_SIZE}));
    ASSERT_TRUE(run_until(title_setup));
    EXPECT_FALSE(live_balloon_box(&box));
}

class MissTest : public FlowTest {
  protected:
    // To the tick in which the balloon bursts on the needle under its start.
    void SetUp() override {
        FlowTest::SetUp();
        start_sinking_game('^');
        ASSERT_TRUE(run_until(miss_wait));
    }
};

TEST_F(MissTest, TheMissBannerThenTheContinuePromptCountsDownToTheTitle) {
    EXPECT_EQ(sound_ops(SOUND_MISS, SOUND_OP_PLAY), 1);
    EXPECT_TRUE(palette_is(PALETTE_LIVE_ACCENT, 255, 255, 0));
    EXPECT_EQ(game()->hud_task->update, banner_miss);
    EXPECT_EQ(game()->lives, 5);
    tick();
    EXPECT_EQ(word_at(230, 6), "MISS!!");

    ASSERT_TRUE(run_until(continue_prompt, 81));
    EXPECT_EQ(game()->hud_task, nullptr);
    struct Step {
        uint32_t advance;
        char digit;
    };
    const Step steps[] = {{0, '9'}, {999, '9'}, {1, '8'}, {7999, '1'}};
    for (const Step& s : steps) {
        tick(s.advance);
        EXPECT_EQ(countdown_digit(), s.digit);
        EXPECT_EQ(root()->update, continue_prompt);
    }
    EXPECT_EQ(word_at(185, 9), "CONTINUE?");
    EXPECT_EQ(lives_digits(), "5-");
    tick(1); // nine seconds
    EXPECT_EQ(countdown_digit(), '0');
    EXPECT_EQ(root()->update, title_setup);
    EXPECT_EQ(game()->lives, 0);
    EXPECT_EQ(game()->stage, 0);
    EXPECT_EQ(g_task_pool.live_count, 1);
}

TEST_F(MissTest, ALateTickEndsThePromptAsWell) {
    ASSERT_TRUE(run_until(continue_prompt, 81));
    tick(10500);
    EXPECT_EQ(root()->update, title_setup);
}

TEST_F(MissTest, AKeyDownWhenThePromptFirstRunsContinuesTheSameStageAtOnce) {
    headless_set_key(KEY_UP, true); // held since before the prompt
    ASSERT_TRUE(run_until(continue_prompt, 81));
    tick();
    EXPECT_EQ(root()->update, stage_setup);
    EXPECT_EQ(game()->lives, 4);
    EXPECT_EQ(game()->stage, 1);
    EXPECT_EQ(game()->outcome, OUTCOME_NONE);
    EXPECT_EQ(g_task_pool.live_count, 1);
}

// Five continues take the lives from 5 to 0; the sixth miss ends the game. A Space held when the
// title returns does not start the next one.
TEST_F(MissTest, TheSixthMissEndsTheGame) {
    for (int lives = 5; lives > 0; --lives) {
        ASSERT_EQ(game()->lives, lives);
        ASSERT_TRUE(run_until(continue_prompt, 81));
        headless_set_key(KEY_DOWN, true);
        tick();
        headless_set_key(KEY_DOWN, false);
        ASSERT_EQ(root()->update, stage_setup);
        ASSERT_TRUE(run_until(play_watch));
        ASSERT_TRUE(run_until(lives > 1 ? miss_wait : game_over_wait, 200));
    }
    EXPECT_EQ(game()->lives, 0);
    EXPECT_EQ(game()->hud_task->update, banner_game_over);
    tick();
    EXPECT_EQ(word_at(170, 10), "GAME OVER!");
    EXPECT_EQ(lives_digits(), "0-");

    headless_set_key(KEY_SPACE, true);
    ASSERT_TRUE(run_until(title_setup, 61));
    EXPECT_EQ(game()->lives, 0);
    ASSERT_TRUE(run_until(title_wait, 2));
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ(root()->update, title_wait);
    press_space_again();
    EXPECT_EQ(root()->update, stage_setup);
    EXPECT_EQ(game()->lives, 5);
}

// The last stage holds an enemy, so the game's record holds an enemy list until it is cleared.
TEST_F(FlowTest, AGoalOnStageFifteenShowsGameClearAndReturnsToTheTitleWithACleanRecord) {
    std::string stage = sinking_stage(60, 'G');
    stage.replace(stage.find("enec 0,"), 7, "enec 1,\nenem 6,480,96,48,48,0,0,2\n");
    data_.write_stage(15, stage);
    data_.write_stage(1, sinking_stage(60, '.'));
    start_game();
    game()->stage = 15;
    ASSERT_TRUE(run_until(play_watch));
    ASSERT_NE(game()->enemies, nullptr);
    ASSERT_TRUE(run_until(game_clear_wait, 200));
    const int32_t left = game()->stage_time_left[14];
    EXPECT_GT(left, 50);
    EXPECT_EQ(game()->lives, 5);
    tick();
    EXPECT_EQ(game()->hud_task->update, banner_game_clear);
    tick();
    EXPECT_EQ(word_at(170, 10), "GAME CLEAR");
    EXPECT_EQ(std::stoi(time_digits()), left);

    headless_set_key(KEY_SPACE, true);
    ASSERT_TRUE(run_until(title_setup, 60));
    const GameRecord* g = game();
    EXPECT_EQ(g->stage, 0);
    EXPECT_EQ(g->lives, 0);
    EXPECT_EQ(g->enemies, nullptr);
    EXPECT_TRUE(std::all_of(std::begin(g->stage_time_left), std::end(g->stage_time_left),
                            [](int32_t t) { return t == 0; }));
    EXPECT_EQ(g_task_pool.live_count, 1);

    ASSERT_TRUE(run_until(title_wait, 2));
    tick();
    EXPECT_EQ(root()->update, title_wait); // Space still held from the banner
    press_space_again();
    EXPECT_EQ(root()->update, stage_setup);
    EXPECT_EQ(game()->stage, 1);
    EXPECT_EQ(game()->lives, 5);
}

} // namespace
