// The game's tick as a run on a scripted clock takes it, headless or not: the clock of each tick
// tick_ms after the last one's, the keys the caller's (a key script's, the keyboard's), then
// game_tick as the frame loop runs it. The simulator, the game's check of a kept run and the
// solver's recorded ticks run so.
#pragma once

#include "tasks/tasks.h"

#include <cstdint>

struct ScriptedClock {
    uint32_t clock; // the tick count the last tick ran at
    uint32_t tick_ms;
};

// The root task's update function before a tick and after it (null without a root).
struct RootChange {
    TaskFn before;
    TaskFn after;
};

// Hands the platform the next tick's input: the clock tick_ms on, the keys (KEY_BIT_*).
void begin_scripted_tick(ScriptedClock* clock, uint8_t keys);

// game_tick, with the game moved to start_stage as it leaves the title (0: left at stage 1).
RootChange run_game_tick(int32_t start_stage);

// Both: one whole tick.
RootChange run_scripted_tick(ScriptedClock* clock, uint8_t keys, int32_t start_stage);
