#include "records/replay_check.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/task_records.h"
#include "records/game_aside.h"
#include "run/scripted_tick.h"
#include "run/tick_clock.h"

bool replay_proves(const KeptRun& run) {
    const KeptReplay& r = run.replay;
    const bool game = run.kind == KEPT_GAME;
    GameAside aside;
    put_game_aside(&aside);
    KeyCursor cursor = key_cursor(&r.keys);
    ScriptedClock clock = {aside.input.clock_ms, TICK_MS};
    uint64_t play_start = 0, game_start = 0;
    bool proven = false;
    for (uint64_t tick = 1; tick <= r.goal_tick; ++tick) {
        const auto [before, after] = run_scripted_tick(&clock, next_keys(&cursor), r.start_stage);
        if (before == after) continue;
        if (before == title_wait) game_start = tick;
        if (after == play_watch) play_start = tick;
        if (after != stage_clear_wait && after != game_clear_wait) continue;
        const int stage = root_game(live_root())->stage;
        if (tick == r.goal_tick)
            proven = game ? after == game_clear_wait && tick - game_start == run.ticks
                          : stage == run.stage && tick - play_start == run.ticks;
    }
    take_game_back(&aside);
    return proven;
}
