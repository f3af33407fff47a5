// The splits a clear shows: the committed proof of the whole game played twice on the game itself
// (the records in memory), the second time against records changed to be beaten on some stages
// and not on others; every figure the panel shows equals the one worked out from the records and
// from the first game's splits. And the splits' lines in records.ini, and practice's figures.
#include "display/display.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "records/splits.h"
#include "records/timer_overlay.h"
#include "run/key_script.h"
#include "run/tick_clock.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DATA = SKYFRAME_DATA_DIR;

// The whole game's proof played through the records session, on records that start as *start
// (null: none); the figures of each clear in stage order, and the records as the game left them.
std::vector<SplitFigures> play_game(const StageSetRecords* start, StageSetRecords* after) {
    std::ifstream in(DATA / "replays/full-game.keys");
    std::stringstream text;
    text << in.rdbuf();
    KeyScript script;
    std::string error;
    EXPECT_TRUE(parse_key_script(text.str(), &script, &error)) << error;
    headless_reset();
    task_pool_reset();
    game_state_reset();
    EXPECT_TRUE(display_init());
    EXPECT_TRUE(sound_init());
    records_session_start("", "", 0, true);
    if (start) *records_set(&g_records.store.records, g_records.store.hash) = *start;
    std::vector<SplitFigures> shown;
    KeyCursor cursor = key_cursor(&script);
    uint32_t clock = SCRIPTED_CLOCK_START;
    for (uint64_t tick = 1; tick <= script.total_ticks; ++tick) {
        clock += TICK_MS;
        const TickInput input{clock, next_keys(&cursor)};
        platform_begin_tick(input);
        const TaskFn before = root_update();
        game_tick();
        const TaskFn after = root_update();
        const uint32_t split_ticks = g_timer.split_ticks;
        records_session_tick(input, before, after);
        records_session_keep();
        if (g_timer.split_ticks > split_ticks) shown.push_back(g_timer.split);
    }
    *after = *find_records_set(g_records.store.records, g_records.store.hash);
    game_shutdown();
    display_shutdown();
    sound_shutdown();
    return shown;
}

class Splits : public testing::Test {
  protected:
    void SetUp() override {
        back_ = fs::current_path();
        fs::current_path(DATA); // read only: the records stay in memory
    }
    void TearDown() override { fs::current_path(back_); }
    fs::path back_;
};

TEST_F(Splits, AWholeGameOfTheProofsShowsWhatTheRecordsGive) {
    StageSetRecords first;
    const std::vector<SplitFigures> fresh = play_game(nullptr, &first);
    ASSERT_EQ(fresh.size(), (size_t)g_stage_count);
    const MedalTable medals = played_medals();
    ASSERT_EQ(medals.count, g_stage_count);
    // The first game: no best to race, each stage's best its clear, the game's splits kept.
    ASSERT_NE(first.game.ticks, 0u);
    EXPECT_EQ(first.game.splits[g_stage_count - 1].at, first.game.ticks);
    uint32_t sum = 0;
    for (int i = 0; i < g_stage_count; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        EXPECT_FALSE(fresh[i].against_best);
        EXPECT_FALSE(fresh[i].against_game);
        EXPECT_EQ(first.stages[i].ticks, fresh[i].ticks);
        EXPECT_EQ(first.game.splits[i].play, fresh[i].ticks);
        EXPECT_EQ(fresh[i].medal, medal_of(medals.stages[i], fresh[i].ticks));
        if (i) {
            EXPECT_GT(first.game.splits[i].at, first.game.splits[i - 1].at);
        }
        sum += fresh[i].ticks;
        EXPECT_EQ(fresh[i].sum_of_best, i + 1 == g_stage_count ? sum : 0u);
    }
    EXPECT_EQ(sum_of_best(first, g_stage_count), sum);

    // Records to race: odd stages' bests 5 ticks better than the proofs, even ones 7 worse; the
    // best game's splits 3 ticks a stage earlier than this one's.
    StageSetRecords racing = first;
    for (int i = 0; i < g_stage_count; ++i) {
        racing.stages[i].ticks = i % 2 == 0 ? first.stages[i].ticks - 5 : first.stages[i].ticks + 7;
        racing.game.splits[i].at -= 3 * (uint32_t)(i + 1);
    }
    racing.game.ticks = racing.game.splits[g_stage_count - 1].at;
    StageSetRecords second;
    const std::vector<SplitFigures> raced = play_game(&racing, &second);
    ASSERT_EQ(raced.size(), (size_t)g_stage_count);
    StageSetRecords bests = racing;
    for (int i = 0; i < g_stage_count; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const SplitFigures& f = raced[i];
        EXPECT_EQ(f.ticks, first.stages[i].ticks);
        EXPECT_TRUE(f.against_best);
        EXPECT_EQ(f.best_diff, (int64_t)f.ticks - (int64_t)racing.stages[i].ticks);
        EXPECT_EQ(f.best_diff, i % 2 == 0 ? 5 : -7);
        EXPECT_TRUE(f.against_game);
        EXPECT_EQ(f.game_diff, (int64_t)first.game.splits[i].at - racing.game.splits[i].at);
        EXPECT_EQ(f.game_diff, 3 * (i + 1));
        if (beats(f.ticks, bests.stages[i].ticks)) bests.stages[i].ticks = f.ticks;
        EXPECT_EQ(f.sum_of_best, sum_of_best(bests, g_stage_count));
        EXPECT_EQ(second.stages[i].ticks, bests.stages[i].ticks);
    }
    EXPECT_EQ(raced.back().sum_of_best, sum - 5 * (uint32_t)((g_stage_count + 1) / 2));
    // The slower game left the best game and its splits as they were.
    EXPECT_EQ(second.game.ticks, racing.game.ticks);
    EXPECT_EQ(second.game.splits[0].at, racing.game.splits[0].at);
}

} // namespace

// In practice there is no game: the stage's time races the best game's time of play there.
TEST(SplitFigures, PracticeRacesTheBestGamesStageAndMedalsGoByTheFile) {
    StageSetRecords set;
    set.stages[1].ticks = 300;
    set.game.splits[1] = {900, 280};
    MedalTable medals;
    medals.stages[1] = {296, 370, 444, 264};
    struct Case {
        uint32_t ticks;
        int64_t best, game;
        Medal medal;
    } cases[] = {{264, -36, -16, MEDAL_SOLVER},
                 {296, -4, 16, MEDAL_GOLD},
                 {371, 71, 91, MEDAL_BRONZE},
                 {445, 145, 165, MEDAL_NONE}};
    for (const Case& c : cases) {
        KeptRun clear{KEPT_STAGE, 2, c.ticks, 0, {}};
        const SplitFigures f = split_figures(&set, medals, clear, 2);
        EXPECT_EQ(f.best_diff, c.best) << c.ticks;
        EXPECT_EQ(f.game_diff, c.game) << c.ticks;
        EXPECT_EQ(f.medal, c.medal) << c.ticks;
        EXPECT_EQ(f.sum_of_best, 0u) << "stage 1 has no best";
    }
    EXPECT_EQ(diff_text(-36), "-1.80");
    EXPECT_EQ(diff_text(1300), "+1:05.00");
}

// The splits ride with their game in records.ini: kept with it, dropped when a better game
// without them comes, and left when they are another game's.
TEST(SplitLines, TheSplitsBelongToTheirGame) {
    const std::string hash = "0123456789abcdef";
    const std::string block = "[stages " + hash + "]\nreached = 1 2\n";
    struct Case {
        const char* lines;
        uint32_t game, first_at;
    } cases[] = {
        {"game = 900 2027-01-01 0\nsplits = 400/100 900/120\n", 900, 400},
        {"game = 900 2027-01-01 0\nsplits = 400/100 901/120\n", 900, 0},
        {"game = 950 2027-01-01 0\nsplits = 400/100 950/120\ngame = 900 2027-01-02 0\n", 900, 0},
    };
    for (const Case& c : cases) {
        Records records;
        std::string error;
        ASSERT_TRUE(parse_records(block + c.lines, &records, &error)) << error;
        const StageSetRecords* set = find_records_set(records, hash);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->game.ticks, c.game) << c.lines;
        EXPECT_EQ(set->game.splits[0].at, c.first_at) << c.lines;
        Records again;
        ASSERT_TRUE(parse_records(format_records(records), &again, &error)) << error;
        EXPECT_EQ(format_records(again), format_records(records));
    }
    Records records;
    std::string error;
    EXPECT_FALSE(parse_records(block + "splits = 400-100\n", &records, &error));
    EXPECT_EQ(error, "line 3: splits wants at/play ticks for each stage, at most 15");
}
