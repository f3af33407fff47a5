// A run sent to the hub, played again on the game itself from a fresh start: the key script's
// keys one a tick on the simulator's clock, from the stage its header names (--start-stage)
// or the title's first stage. The time is what the replay measures, never what a client
// says: for a stage the ticks of play of the attempt that clears it, as the records count
// them; for the whole game the ticks from the title's Space to the last stage's goal.
// For a job's process only: the game runs in it.
#pragma once

#include "hub_stage.h"
#include "sim_run.h"

#include <cstdint>
#include <string>

// The longest script a run may be: three hours of ticks, more than any game with every
// continue takes.
constexpr uint64_t RUN_MAX_TICKS = 3 * SIM_UNTIL_LIMIT;

struct RunCheck {
    StageRef stage;
    std::string stage_text; // a hub stage's file
    std::string keys;       // the key script
};

struct RunMeasure {
    bool accepted = false;
    uint64_t ticks = 0;
    std::string reason; // one line, when refused
};

RunMeasure check_run(const RunCheck& run);
