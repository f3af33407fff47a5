// The solver's command line.
#pragma once

#include "search.h"

#include <string>
#include <vector>

enum SolveMode : int { SOLVE_STAGES, SOLVE_FULL_GAME, SOLVE_CHECK };

struct SolveOptions {
    SolveMode mode = SOLVE_STAGES;
    std::string data_dir;           // empty: the shipped data, found as the game finds it
    std::string out_dir;            // empty: the data folder's replays
    std::string sim;                // empty: skyframe-sim found beside this program
    std::vector<int> stages;        // --stage N (repeatable) or --all
    std::vector<std::string> check; // proofs to replay with --check
    int jobs = 1;
    bool draw = false; // --draw: the search draws every tick, as the game does
    SearchSettings search;
};

// False with a one-line reason in *error; *help for --help.
bool parse_solve_options(int argc, char** argv, SolveOptions* options, bool* help,
                         std::string* error);

extern const char* const SOLVE_USAGE;
