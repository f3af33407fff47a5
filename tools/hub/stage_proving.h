// A stage uploaded to the hub, proven before it is listed: the solver's search must find a way
// to its goal within the hub's budget, the human-paced player must clear it as a shipped stage
// must (the bar of tools/solve/limit_rule.h, as a stage past the teaching ones), and then its
// medals and its tightest input window (the middle of the runs' tightest) come from those
// runs. For a job's process only: the
// game runs in it.
#pragma once

#include "medals.h"

#include <cstdint>
#include <string>

struct ProvingBudget {
    double seconds = 120.0;     // the search's time
    uint64_t states = 10000000; // and its states: the search keeps every state it reaches
};

struct StageProven {
    bool proven = false;
    std::string reason;       // one line, when refused: the reader's, the solver's or the bar's
    std::string proof;        // the solver's way as a proof file (tools/solve/proof.h)
    int time_limit = 0;       // seconds, as the game reads them at the start of play
    Medals medals;            // ticks of play
    uint32_t tightest_ms = 0; // the narrowest input window of the human-paced runs; 0: none
};

StageProven prove_hub_stage(const std::string& text, const ProvingBudget& budget);
