// A time from a run whose ticks did not all come 50 ms apart is kept only when its replay,
// played on the game itself from a fresh start, reaches the same goal on the same tick; and the
// check leaves the game in play exactly as it was. On the fixture stage 2, whose goal is right
// below the start, so that no key but the title's Space is needed.
#include "display/display.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "records/records_store.h"
#include "run/tick_clock.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReplayCheck : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "skyframe-check-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "bmp", dir_ / "bmp");
        fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "sound", dir_ / "sound");
        fs::copy(SKYFRAME_SIM_STAGES, dir_ / "stage"); // a folder of its own, to change
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // 600 ticks of a game from stage 2 (Space on ticks 1 to 3), the clock stepping TICK_MS but
    // by `late` more on tick 20, in the intro; with the records kept when `keep`. Each tick's
    // root state, stage, clock mark and the player's place, as one line.
    std::vector<std::string> play(uint32_t late, bool keep) {
        headless_reset();
        task_pool_reset();
        game_state_reset();
        EXPECT_TRUE(display_init());
        EXPECT_TRUE(sound_init());
        if (keep) records_session_start(records_dir_, "", 2, true);
        std::vector<std::string> lines;
        uint32_t clock = SCRIPTED_CLOCK_START;
        for (int tick = 1; tick <= 600; ++tick) {
            if (before_tick_) before_tick_(tick);
            clock += TICK_MS + (tick == 20 ? late : 0);
            const TickInput input{clock, (uint8_t)(tick <= 3 ? KEY_BIT_SPACE : 0)};
            platform_begin_tick(input);
            const TaskFn before = root_update();
            game_tick();
            const TaskFn after = root_update();
            apply_start_stage(before, after, 2);
            if (keep) {
                records_session_tick(input, before, after);
                records_session_keep();
            }
            const GameRecord* game = root_game(live_root());
            Task* player = live_task(game->player_task, PRIORITY_PLAYER);
            const PlayerRecord* p = player ? record_of<PlayerRecord>(player) : nullptr;
            lines.push_back(std::to_string((uintptr_t)after) + " " + std::to_string(game->stage) +
                            " " + std::to_string(game->phase_tick) + " " +
                            (p ? std::to_string(p->x) + "," + std::to_string(p->y) : "-"));
        }
        game_shutdown();
        display_shutdown();
        sound_shutdown();
        return lines;
    }

    uint32_t kept_stage2(const std::string& hash = g_records.store.hash) const {
        const StageSetRecords* set = find_records_set(g_records.store.records, hash);
        return set ? set->stages[1].ticks : 0;
    }

    // Rewrites stage 2 on disk before the tick `at`: the same stage, a comment added, so that
    // it plays alike but is another set of stages.
    void change_stage2_before(int at) {
        before_tick_ = [this, at](int tick) {
            if (tick == at) std::ofstream(dir_ / "stage/stage02.std", std::ios::app) << "# mine\n";
        };
    }

    fs::path dir_, previous_;
    std::function<void(int)> before_tick_;
    std::string records_dir_; // "": in memory
};

TEST_F(ReplayCheck, ALateTickThatChangesNothingKeepsTheTime) {
    const std::vector<std::string> plain = play(1, false);
    EXPECT_EQ(play(1, true), plain) << "the check put the game back as it was";
    EXPECT_NE(kept_stage2(), 0u);
}

// A second late in the intro ends it 20 ticks early: 50 ms ticks reach the goal later.
TEST_F(ReplayCheck, ALateTickThatMovesTheGoalKeepsNoTime) {
    const std::vector<std::string> plain = play(1000, false);
    EXPECT_EQ(play(1000, true), plain) << "the check put the game back as it was";
    EXPECT_EQ(kept_stage2(), 0u);
}

// A stage file changed after the game started is played as it is read at the stage's start:
// the time is kept under the hash of what was played, never under the set's hash as it was
// at the start (where a swapped, easier stage once set a best for the shipped one).
TEST_F(ReplayCheck, AStageChangedAfterTheStartIsKeptUnderWhatWasPlayed) {
    for (uint32_t late : {0u, 1u}) { // 50 ms ticks, and a late one, whose check plays the game
        SCOPED_TRACE(late);
        fs::remove_all(dir_ / "stage");
        fs::copy(SKYFRAME_SIM_STAGES, dir_ / "stage");
        const std::string before = stage_set_hash(".");
        change_stage2_before(2);
        play(late, true);
        const std::string played = stage_set_hash(".");
        ASSERT_NE(played, before);
        EXPECT_EQ(g_records.store.hash, played);
        EXPECT_EQ(kept_stage2(before), 0u);
        EXPECT_NE(kept_stage2(played), 0u);
    }
}

// The check of a late run plays the stages as the run played them: a stage file changed on
// disk since its stage started proves nothing, and no time is kept.
TEST_F(ReplayCheck, TheCheckPlaysTheStagesAsTheyWerePlayed) {
    const std::string before = stage_set_hash(".");
    change_stage2_before(50); // in the intro, the stage read
    play(1, true);
    EXPECT_EQ(g_records.store.hash, before);
    EXPECT_EQ(kept_stage2(before), 0u);
    EXPECT_EQ(kept_stage2(stage_set_hash(".")), 0u);
}

// A slowed run is a record of its own at the lowest speed the attempt had, even for a moment;
// a full-speed run sets the full-speed best only.
TEST_F(ReplayCheck, ASlowedClearIsKeptApartAtItsLowestSpeed) {
    struct Case {
        const char* what;
        int early, later; // the speed on ticks 10 to 20 (in the intro), and from tick 21 on
        int kept_at;      // 100: the full-speed best
    };
    const Case cases[] = {
        {"full speed", 100, 100, 100},
        {"slowed for a moment, then full", 70, 100, 70},
        {"slowed, then slower", 80, 60, 60},
    };
    const std::vector<std::string> plain = play(0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        before_tick_ = [&c](int tick) {
            g_records.keeper.speed = tick < 10 ? 100 : tick <= 20 ? c.early : c.later;
        };
        EXPECT_EQ(play(0, true), plain) << "the speed changes nothing of the game";
        const StageSetRecords* set =
            find_records_set(g_records.store.records, g_records.store.hash);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->stages[1].ticks != 0, c.kept_at == 100);
        for (const auto& [speed, best] : set->slowed[1])
            EXPECT_EQ(best.ticks != 0, speed == c.kept_at) << speed;
        EXPECT_EQ(set->slowed[1].count(c.kept_at), c.kept_at != 100 ? 1u : 0u);
    }
}

// On disk: its own line, its own replay saying the speed, and its own line in --records.
TEST_F(ReplayCheck, ASlowedBestHasItsOwnReplayAndLine) {
    records_dir_ = (dir_ / "records").string();
    before_tick_ = [](int) { g_records.keeper.speed = 70; };
    play(0, true);
    const StageSetRecords* set = find_records_set(g_records.store.records, g_records.store.hash);
    ASSERT_NE(set, nullptr);
    const uint32_t ticks = set->slowed[1].at(70).ticks;
    std::ifstream in(replay_path(g_records.store, 2, 70));
    std::string first;
    ASSERT_TRUE(std::getline(in, first)) << replay_path(g_records.store, 2, 70);
    EXPECT_NE(first.find("at 70 % speed"), std::string::npos) << first;
    EXPECT_FALSE(fs::exists(replay_path(g_records.store, 2)));
    const std::string line = "stage 02  best " + stage_time_text(ticks) + " s at 70 %  ";
    EXPECT_NE(records_table(g_records.store).find(line), std::string::npos)
        << records_table(g_records.store);
    // Read again from the file, as the next start does.
    RecordsStore again = g_records.store;
    open_records(&again);
    EXPECT_EQ(find_records_set(again.records, again.hash)->slowed[1].at(70).ticks, ticks);
    EXPECT_EQ(find_records_set(again.records, again.hash)->stages[1].ticks, 0u);
}

} // namespace
