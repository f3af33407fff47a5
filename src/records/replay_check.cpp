/*
 * Plays a kept replay on the live game from its first tick to its goal tick and counts whether the
 * stage or game cleared there took as many ticks as the run says. The game in play is set aside
 * before and taken back after, and the watcher on stage reads is put back too. The two globals
 * carry the comparison of stage texts into that watcher, so checks cannot overlap.
 */
#include "records/replay_check.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "records/game_aside.h"
#include "run/scripted_tick.h"
#include "run/tick_clock.h"

#include <vector>

namespace {

// The stages the run played, and whether the check's game read another text for one of them.
const std::vector<std::string>* g_played;
bool g_read_other;

// A stage number outside the played list is passed over: it counts neither for the run nor against
// it.
void compare_with_played(int stage, const std::string& text) {
    if (stage >= 1 && (size_t)stage <= g_played->size() && (*g_played)[stage - 1] != text)
        g_read_other = true;
}

} // namespace

bool replay_proves(const KeptRun& run, const std::vector<std::string>& stages) {
    const KeptReplay& r = run.replay;
    const bool game = run.kind == KEPT_GAME;
    GameAside aside;
    put_game_aside(&aside);
    g_played = &stages;
    g_read_other = false;
    const StageReadWatcher watcher = watch_stage_reads(compare_with_played);
    KeyCursor cursor = key_cursor(&r.keys);
    ScriptedClock clock = {aside.input.clock_ms, TICK_MS};
    uint64_t play_start = 0, game_start = 0;
    bool proven = false;
    for (uint64_t tick = 1; tick <= r.goal_tick; ++tick) {
        const auto [before, after] = run_scripted_tick(&clock, next_keys(&cursor), r.start_stage);
        // Only ticks that change the task matter. Play entered on tick 100 and cleared on tick
        // 1300 counts 1200 ticks.
        if (before == after) continue;
        if (before == title_wait) game_start = tick;
        if (after == play_watch) play_start = tick;
        if (after != stage_clear_wait && after != game_clear_wait) continue;
        const int stage = root_game(live_root())->stage;
        // A clear before the goal tick proves nothing, such as the earlier stages of a whole game.
        if (tick == r.goal_tick)
            proven = game ? after == game_clear_wait && tick - game_start == run.ticks
                          : stage == run.stage && tick - play_start == run.ticks;
    }
    take_game_back(&aside);
    watch_stage_reads(watcher);
    return proven && !g_read_other;
}
