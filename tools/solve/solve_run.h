// One run of skyframe-solve as its command line asks: each stage proven clearable (the game
// played from the title to the start of play, the keys that reach the goal without a miss
// searched, written as a key script and replayed by skyframe-sim before the stage counts as
// proven), the whole game proven in one run, proofs replayed and the stages' limits judged by
// them, the human-paced player's runs, and the bar every shipped stage must meet.
#pragma once

#include "solve_options.h"

// Exit codes: 0 everything asked for holds, 1 a stage not proven or a proof or limit that fails
// its check, 2 bad arguments or a folder that cannot be used.
enum : int { SOLVE_EXIT_OK = 0, SOLVE_EXIT_FAILED = 1, SOLVE_EXIT_ERROR = 2 };

// program is argv[0], by which the simulator beside the solver and the shipped data are found.
int solve_run(SolveOptions options, const char* program);
