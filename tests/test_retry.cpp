// Practice's instant retry on the fixture stage 2, whose goal is right below the start: an
// attempt put back at its first tick of play plays on exactly as a fresh attempt would, and the
// best it sets replays from the stage's start to the goal on the tick the record names. In a
// whole game a retry does nothing.
#include "display/display.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "records/records_session.h"
#include "records/replay_check.h"
#include "records/retry.h"
#include "run/tick_clock.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<KeepResult> g_kept;

void note_kept(const std::vector<KeepResult>& results) {
    g_kept.insert(g_kept.end(), results.begin(), results.end());
}

// What a tick left: the root's state, the stage's clock mark and the player's place.
struct TickState {
    TaskFn after;
    uint32_t phase_tick;
    float x, y;
    bool operator==(const TickState&) const = default;
};

class Retry : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "skyframe-retry-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "bmp", dir_ / "bmp");
        fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "sound", dir_ / "sound");
        fs::create_directory_symlink(SKYFRAME_SIM_STAGES, dir_ / "stage");
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // A game from start_stage (0: a whole game) with Space on ticks 1 to 3, until the first
    // stage clear or 600 ticks. Up is held on the ticks of play in [up_from, up_to), and R
    // pressed after the tick of play `retry_after` (0: never). Each tick's state from the
    // first tick of play on; *retried says whether R did anything.
    std::vector<TickState> play(int start_stage, uint64_t up_from, uint64_t up_to,
                                uint64_t retry_after, bool* retried) {
        headless_reset();
        task_pool_reset();
        game_state_reset();
        EXPECT_TRUE(display_init());
        EXPECT_TRUE(sound_init());
        records_session_start("", "", start_stage, true);
        g_records.kept = note_kept;
        g_kept.clear();
        retry_reset();
        *retried = false;
        std::vector<TickState> states;
        uint32_t clock = SCRIPTED_CLOCK_START;
        uint64_t of_play = 0; // ticks of play so far, retried ones too
        for (int tick = 1; tick <= 600; ++tick) {
            clock += TICK_MS;
            const bool up = of_play >= up_from && of_play < up_to;
            const uint8_t keys = tick <= 3 ? KEY_BIT_SPACE : up ? KEY_BIT_UP : 0;
            const TickInput input{retry_clock(clock), keys};
            platform_begin_tick(input);
            const TaskFn before = root_update();
            game_tick();
            const TaskFn after = root_update();
            apply_start_stage(before, after, start_stage);
            records_session_tick(input, before, after);
            records_session_keep();
            retry_follow(input, before, after);
            if (after == play_watch || of_play) {
                ++of_play;
                const GameRecord* game = root_game(live_root());
                Task* player = live_task(game->player_task, PRIORITY_PLAYER);
                const PlayerRecord* p = record_of<PlayerRecord>(player);
                states.push_back({after, game->phase_tick, p->x, p->y});
            }
            if (after == stage_clear_wait) break;
            if (of_play == retry_after && retry_attempt()) {
                *retried = true;
                states.clear(); // from here the attempt plays again from its first tick
            }
        }
        game_shutdown();
        display_shutdown();
        sound_shutdown();
        return states;
    }

    fs::path dir_, previous_;
};

TEST_F(Retry, ARetriedAttemptPlaysAsAFreshOneAndItsBestReplaysFromTheStart) {
    bool retried = false;
    const std::vector<TickState> fresh = play(2, 0, 0, 0, &retried);
    ASSERT_FALSE(g_kept.empty());
    const KeptRun plain = g_kept.back().run;
    ASSERT_EQ(plain.kind, KEPT_STAGE);

    // Up for ten ticks of play takes the balloon elsewhere; R after fifteen puts it back.
    const std::vector<TickState> again = play(2, 1, 11, 15, &retried);
    EXPECT_TRUE(retried);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again, std::vector<TickState>(fresh.begin() + 1, fresh.end()))
        << "after the retry every tick, its clock too, is the fresh attempt's";
    ASSERT_FALSE(g_kept.empty());
    const KeepResult& best = g_kept.back();
    EXPECT_EQ(best.run.kind, KEPT_STAGE);
    EXPECT_TRUE(best.best);
    EXPECT_EQ(best.run.ticks, plain.ticks);
    EXPECT_EQ(best.run.replay.goal_tick, plain.replay.goal_tick);
    EXPECT_TRUE(best.run.replay.even);
    EXPECT_TRUE(replay_proves(best.run, g_records.store.stages))
        << "the replay reaches the goal on the tick it names";
}

TEST_F(Retry, AWholeGameHasNoRetry) {
    bool retried = true;
    const std::vector<TickState> game = play(0, 0, 0, 5, &retried);
    ASSERT_GT(game.size(), 5u) << "the game played past the tick of the R";
    EXPECT_FALSE(retried);
}

} // namespace
