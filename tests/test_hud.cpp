// The HUD during play (time left, time over, the hurry warning, the lives) and the five banners.
#include "game/assets.h"
#include "game_fixture.h"

#include <string>

namespace {

class HudTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        hud_ = owned(hud_play, PRIORITY_HUD);
        game()->hud_task = hud_;
    }
    // The HUD's tick at the given time since play began, on a cleared back buffer.
    void draw_at(uint32_t elapsed_ms, TaskFn state = hud_play) {
        headless_set_tick_count(START_TICK + elapsed_ms);
        clear_back_buffer();
        state(hud_);
    }
    Task* hud_ = nullptr;
};

TEST_F(HudTest, WaitsForPlayAndDrawsNothingUntilThen) {
    hud_->update = phase_wait;
    game()->phase = PHASE_READY;
    draw_at(0, phase_wait);
    EXPECT_EQ(hud_->update, phase_wait);
    game()->phase = PHASE_PLAY;
    draw_at(0, phase_wait);
    EXPECT_EQ(hud_->update, hud_play);
    EXPECT_EQ(time_digits(), "---");
}

TEST_F(HudTest, TimeLeftCountsDownInWholeSecondsAndRunsOutAtTheLimit) {
    struct Case {
        uint32_t elapsed_ms;
        const char* shown;
        int32_t outcome;
    };
    const Case cases[] = {
        {0, "060", OUTCOME_NONE},
        {999, "060", OUTCOME_NONE},
        {1000, "059", OUTCOME_NONE},
        {59999, "001", OUTCOME_NONE},
        {60000, "000", OUTCOME_TIME_OVER},
        {61500, "000", OUTCOME_TIME_OVER}, // a late tick: the time left is -1, shown as 000
    };
    for (const Case& c : cases) {
        game()->outcome = OUTCOME_NONE;
        player()->shot_tick = 12345;
        draw_at(c.elapsed_ms);
        EXPECT_EQ(time_digits(), c.shown) << c.elapsed_ms << " ms";
        EXPECT_EQ(game()->outcome, c.outcome) << c.elapsed_ms << " ms";
        // Time over starts the burst's count, as every miss does.
        EXPECT_EQ(player()->shot_tick, c.outcome == OUTCOME_TIME_OVER ? 0u : 12345u)
            << c.elapsed_ms << " ms";
    }
}

TEST_F(HudTest, TimeOverReplacesAGoalFoundEarlierInTheTick) {
    game()->outcome = OUTCOME_GOAL;
    draw_at(60000);
    EXPECT_EQ(game()->outcome, OUTCOME_TIME_OVER);
}

TEST_F(HudTest, ATimeLeftAboveNineHundredNinetyNineShowsItsLastThreeDigits) {
    game()->time_limit = 1234;
    draw_at(0);
    EXPECT_EQ(time_digits(), "234");
}

// A stage file may give any limit; a one-up on the largest keeps it the largest rather than
// wrapping to a negative limit and an instant time over, and the most negative one counts on.
TEST_F(HudTest, TheLimitsAtTheEndsOfTheRangeNeitherWrapNorEndPlayEarly) {
    set_map({"......", "......", "......", "......", ".....+"});
    game()->time_limit = INT32_MAX;
    place(240, 192); // onto the one-up
    player_control(player_);
    EXPECT_EQ(game()->time_limit, INT32_MAX);
    draw_at(1000);
    EXPECT_EQ(game()->outcome, OUTCOME_NONE);
    EXPECT_EQ(time_left(game()), INT32_MAX - 1);

    game()->time_limit = INT32_MIN;
    draw_at(5000);
    EXPECT_EQ(time_left(game()), INT32_MIN);
    EXPECT_EQ(game()->outcome, OUTCOME_TIME_OVER);
}

// The player collects a one-up with 5 seconds left, which stops the warning and gives 20 more
// seconds; the warning starts again when 10 seconds are left once more.
TEST_F(HudTest, TheHurryWarningStartsOnceAtTenSecondsAndAgainAfterAOneUp) {
    set_map({"......", "......", "......", "......", ".....+"});
    place(0, 0);
    std::vector<uint32_t> loop_starts;
    for (uint32_t e = 45000; e <= 75000; e += TICK_MS) {
        headless_set_tick_count(START_TICK + e);
        sound_log_clear();
        if (e == 55000) place(240, 192); // onto the one-up
        player_control(player_);
        hud_play(hud_);
        if (sound_ops(SOUND_HURRY, SOUND_OP_LOOP) > 0) loop_starts.push_back(e);
        if (e == 55000) {
            EXPECT_EQ(sound_ops(SOUND_HURRY, SOUND_OP_STOP), 1);
            EXPECT_EQ(time_left(game()), 25);
        }
        if (e == 50000 || e == 70000) {
            EXPECT_EQ(game()->hurry_playing, 1);
        }
        place(0, 0);
    }
    EXPECT_EQ(loop_starts, (std::vector<uint32_t>{50000, 70000}));
    EXPECT_TRUE(sound_playing(g_sounds[SOUND_HURRY]));
}

TEST_F(HudTest, LivesShowOneDigitBelowTenAndTwoFromTenInTheHudAndEveryBanner) {
    const TaskFn states[] = {hud_play,    banner_stage_clear, banner_game_clear,
                             banner_miss, banner_time_over,   banner_game_over};
    struct Case {
        int32_t lives;
        const char* shown;
    };
    for (TaskFn state : states) {
        for (const Case& c : {Case{0, "0-"}, Case{9, "9-"}, Case{10, "10"}, Case{12, "12"}}) {
            game()->lives = c.lives;
            draw_at(1000, state);
            EXPECT_EQ(lives_digits(), c.shown) << c.lives << " lives";
            EXPECT_EQ(back(LIVES_LABEL_AT.x + 50, LIVES_LABEL_AT.y + 25),
                      STAGE_SET_MARK + SPRITE_LIVES_LABEL);
        }
    }
}

// Stage 15 cleared with 42 seconds left: the last entry of the table of times.
TEST_F(HudTest, EachBannerWritesItsWordCentredAndTheClearBannersShowTheFrozenTime) {
    struct Case {
        TaskFn state;
        int x;
        const char* word;
        bool shows_time;
    };
    const Case cases[] = {
        {banner_stage_clear, 155, "STAGE CLEAR", true},
        {banner_game_clear, 170, "GAME CLEAR", true},
        {banner_miss, 230, "MISS!!", false},
        {banner_time_over, 170, "TIME OVER!", false},
        {banner_game_over, 170, "GAME OVER!", false},
    };
    game()->stage = 15;
    game()->stage_time_left[13] = 7;
    game()->stage_time_left[14] = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        game()->outcome = OUTCOME_NONE;
        draw_at(90000, c.state); // long past the time limit: banners raise nothing
        const int length = (int)std::string(c.word).size();
        EXPECT_EQ(word_at(c.x, length), c.word);
        EXPECT_EQ(back(c.x - 1, BANNER_Y + 15), 0); // nothing to the left of the word
        EXPECT_EQ(back(c.x + FONT_CELL * length, BANNER_Y + 15), 0);
        EXPECT_EQ(time_digits(), c.shows_time ? "042" : "---");
        EXPECT_EQ(back(TIME_LABEL_AT.x + 5, TIME_LABEL_AT.y + 5),
                  c.shows_time ? STAGE_SET_MARK + SPRITE_TIME_LABEL : 0);
        EXPECT_EQ(game()->outcome, OUTCOME_NONE);
        EXPECT_EQ(sound_ops(SOUND_HURRY, SOUND_OP_LOOP), 0);
    }
}

} // namespace
