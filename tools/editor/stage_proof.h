// The solver run on the stage in the data folder's stage\stage01.std, as the editor's Prove
// button runs it: the way found, the balloon's positions along it and the keys as a script, and
// then the human-paced player's runs from the same start.
#pragma once

#include "human.h"
#include "play.h"
#include "search.h"

#include <cstdint>
#include <string>
#include <vector>

// The game at the start of play of the stage, kept to start every run from.
struct StageStart {
    Play play;
    std::vector<uint8_t> snapshot;
    int32_t time_limit = 0; // seconds, as the game read them at the start of play
};

// Plays from program start to the start of play (drawing nothing from there); false when the
// stage never starts.
bool open_first_stage(StageStart* start);

struct StageProof {
    bool found = false;
    uint32_t goal_tick = 0; // tick of play in which the goal counts
    uint64_t states = 0;
    std::string why;         // when nothing was found
    std::vector<float> path; // the balloon's x, y at the start of play and after each tick
    std::string keys;        // the whole run from program start, as a key script
};

StageProof prove_stage_from(const StageStart& start, const SearchSettings& settings);

// One run of the human-paced player with the seed, and where the balloon stood at its end.
struct HumanEndPlace {
    float x, y;
};
HumanRun human_run_from(const StageStart& start, uint64_t seed, HumanEndPlace* place);
