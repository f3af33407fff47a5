// The ways the game's window runs besides plain play: a practice game from a stage, and a replay
// of a key script at the game's pace. Both go through the frame loop's tick hooks.
#pragma once

#include "run/key_script.h"
#include "shell/shell.h"

// Play (start_stage 0) or practice from start_stage: the records are kept; a practice game
// starts at once, and every game of the run starts at that stage.
void play_mode_play(int start_stage);
// The script's keys on a clock of TICK_MS a tick, as skyframe-sim plays them, from a game that
// starts at start_stage (0: stage 1); no record is kept. The window stays on the last frame
// once the script has run out.
void play_mode_replay(const KeyScript& script, int start_stage);

// The hooks of the mode set last.
ShellTickHooks play_mode_hooks();
