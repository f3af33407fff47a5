/*
 * Runs game ticks on a clock that advances by a fixed step instead of real time, and reports the
 * root's update function on both sides of each tick.
 */
#include "run/scripted_tick.h"

#include "game/live_tasks.h"
#include "game/root.h"
#include "platform/platform.h"

void begin_scripted_tick(ScriptedClock* clock, uint8_t keys) {
    // Moved before use, so a clock of 1000000 with a 50 ms step gives its first tick 1000050.
    clock->clock += clock->tick_ms;
    platform_begin_tick({clock->clock, keys});
}

RootChange run_game_tick(int32_t start_stage) {
    const TaskFn before = root_update();
    game_tick();
    const TaskFn after = root_update();
    apply_start_stage(before, after, start_stage);
    return {before, after};
}

RootChange run_scripted_tick(ScriptedClock* clock, uint8_t keys, int32_t start_stage) {
    begin_scripted_tick(clock, keys);
    return run_game_tick(start_stage);
}
