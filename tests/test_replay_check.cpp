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
#include "run/tick_clock.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReplayCheck : public testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/skyframe-check-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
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

    // 600 ticks of a game from stage 2 (Space on ticks 1 to 3), the clock stepping TICK_MS but
    // by `late` more on tick 20, in the intro; with the records kept when `keep`. Each tick's
    // root state, stage, clock mark and the player's place, as one line.
    std::vector<std::string> play(uint32_t late, bool keep) {
        headless_reset();
        task_pool_reset();
        game_state_reset();
        EXPECT_TRUE(display_init());
        EXPECT_TRUE(sound_init());
        if (keep) records_session_start("", "", 2, true);
        std::vector<std::string> lines;
        uint32_t clock = SCRIPTED_CLOCK_START;
        for (int tick = 1; tick <= 600; ++tick) {
            clock += TICK_MS + (tick == 20 ? late : 0);
            const TickInput input{clock, (uint8_t)(tick <= 3 ? KEY_BIT_SPACE : 0)};
            platform_begin_tick(input);
            const TaskFn before = root_update();
            game_tick();
            const TaskFn after = root_update();
            apply_start_stage(before, after, 2);
            if (keep) records_session_tick(input, before, after);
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

    uint32_t kept_stage2() const {
        const StageSetRecords* set =
            find_records_set(g_records.store.records, g_records.store.hash);
        return set ? set->stages[1].ticks : 0;
    }

    fs::path dir_, previous_;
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

} // namespace
