// The solver run on the stage in the data folder's stage\stage01.std, as the editor's Prove
// button runs it: the way found, the balloon's positions along it and the keys as a script.
#pragma once

#include "search.h"

#include <cstdint>
#include <string>
#include <vector>

struct StageProof {
    bool found = false;
    uint32_t goal_tick = 0; // tick of play in which the goal counts
    int32_t time_limit = 0; // seconds, as the game read them at the start of play
    uint64_t states = 0;
    std::string why;         // when nothing was found
    std::vector<float> path; // the balloon's x, y at the start of play and after each tick
    std::string keys;        // the whole run from program start, as a key script
};

StageProof prove_first_stage(const SearchSettings& settings);
