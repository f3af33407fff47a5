// The solver's command line.
#pragma once

#include "search.h"

#include <string>
#include <vector>

// SOLVE_HUMAN plays the stages with the human-paced player; SOLVE_BAR plays each with seeds 1
// to 5 and judges the stage's limit by them and by the solver's proof; SOLVE_WINDOWS finds the
// tightest input and late windows of each run given (input_window.h, key_window.h); SOLVE_MEDALS
// writes the medals of every stage of the set, from the proofs and runs beside its stages.
enum SolveMode : int {
    SOLVE_STAGES,
    SOLVE_FULL_GAME,
    SOLVE_CHECK,
    SOLVE_HUMAN,
    SOLVE_BAR,
    SOLVE_WINDOWS,
    SOLVE_MEDALS
};

struct SolveOptions {
    SolveMode mode = SOLVE_STAGES;
    std::string data_dir;           // empty: the shipped data, found as the game finds it
    std::string stages_dir;         // a pack of stages in place of the game's, as --stages
    std::string out_dir;            // empty: the folder the solver was started in
    std::string sim;                // empty: skyframe-sim found beside this program
    std::vector<int> stages;        // --stage N (repeatable)
    bool all = false;               // --all: every stage of the set, once it is known
    std::vector<std::string> check; // proofs to replay with --check, runs to time with --windows
    std::vector<int> seeds;         // --seed N (repeatable) for --human; 1 when none
    int jobs = 1;
    bool draw = false; // --draw: the search draws every tick, as the game does
    SearchSettings search;
    uint64_t decision_states = 0; // --budget N for the human-paced player; 0: its default
};

enum SolveParse : int { SOLVE_PARSE_RUN, SOLVE_PARSE_HELP, SOLVE_PARSE_VERSION, SOLVE_PARSE_ERROR };
// SOLVE_PARSE_ERROR with a one-line reason in *error.
SolveParse parse_solve_options(int argc, char** argv, SolveOptions* options, std::string* error);

extern const char* const SOLVE_USAGE;
