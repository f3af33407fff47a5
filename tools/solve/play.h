// The game as the solver drives it: one run from program start on the headless backend, on a
// scripted clock and keys exactly as skyframe-sim runs a key script (the clock starts at
// SCRIPTED_CLOCK_START and advances TICK_MS before each tick), every key of every tick written
// down.
#pragma once

#include "game/task_records.h"
#include "run/key_script.h"
#include "run/scripted_tick.h"
#include "run/tick_clock.h"

#include <cstdint>
#include <vector>

struct Play {
    ScriptedClock clock{SCRIPTED_CLOCK_START, TICK_MS}; // the tick count the last tick ran at
    KeyScript script{};                                 // every tick's keys so far
};

// Opens the display and the sound device; false after saying why.
bool play_open();

// From here on the run draws nothing (g_draw_frames). Nothing the game decides depends on what
// it draws, and the simulator's trace is the same with frames and without.
void play_stop_drawing();

// One tick with the keys (KEY_BIT_*) down, written down in the script.
void play_tick(Play* play, uint8_t keys);
// One tick as a try: the same tick, not written down.
void play_try_tick(uint32_t clock, uint8_t keys);

// What the tick just run ended in, as the root task saw it.
enum PlayResult : int { PLAY_ON, PLAY_GOAL, PLAY_BURST };
PlayResult play_result();

GameRecord* play_game();

// A snapshot of the game as it stands (game/snapshot.h restores it).
std::vector<uint8_t> play_save();

// Plays the keys from the start of play, one tick each, up to the tick in which the goal counts,
// and returns that tick of play (1 = the first); 0 when the balloon bursts or the keys run out
// first. After the goal nothing reads the keys, so the goal's keys are then held for the rest of
// three ticks: no key of the script changes sooner than three ticks after the last change.
uint32_t play_for_goal(Play* play, const std::vector<uint8_t>& keys);

// After the end of a run nothing reads the keys: the last keys are held until they have been
// down three ticks, as no key of a script changes sooner than three ticks after the last change.
void play_hold_last_keys(Play* play);

// From program start to the start of play of the stage: Space on the title for three ticks (a
// key never changes sooner), the game moved to the stage as it leaves the title, then no key
// through the intro and the countdown. False when play never starts (no stage file).
bool play_to_stage(Play* play, int stage);
// From a goal to the start of play of the next stage, with no key down.
bool play_to_next_stage(Play* play);
