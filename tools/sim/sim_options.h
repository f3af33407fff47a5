// The simulator's command line.
#pragma once

#include "records/ghost.h"
#include "run/tick_clock.h"

#include <cstdint>
#include <string>

// The flow events --until can wait for.
enum SimEvent : int {
    SIM_EVENT_NONE = 0,
    SIM_EVENT_STAGE_CLEAR, // the root enters stage_clear_wait
    SIM_EVENT_GAME_CLEAR,  // game_clear_wait
    SIM_EVENT_MISS,        // miss_wait
    SIM_EVENT_GAME_OVER,   // game_over_wait
    SIM_EVENT_TITLE,       // the root returns to title_setup
};

struct SimOptions {
    std::string data_dir;   // empty: the shipped data, found as the game finds it
    std::string stages_dir; // a pack of stages played in place of the game's, as --stages
    std::string input;      // key script; "-" standard input; empty: no key is ever down
    bool ticks_given = false;
    uint64_t ticks = 0;
    int start_stage = 0; // 1 to 15; 0: games start at stage 1
    uint32_t clock_start = SCRIPTED_CLOCK_START;
    uint32_t tick_ms = TICK_MS;
    SimEvent until = SIM_EVENT_NONE;
    std::string trace;         // every tick's state object, one a line
    std::string state;         // the last state object
    std::string frame;         // the last frame as PNG
    std::string frames_dir;    // every frame as frame-000001.png, ...
    uint64_t frames_every = 1; // with frames_dir: only the frames of ticks divisible by this
    std::string map_png;       // the first loaded stage's whole map
    bool window = false;       // the replay viewer
    bool step = false;         // one key line a tick from standard input, its state object out
    std::string record;        // the keys of the run as a key script
    std::string records_dir;   // keep records as the game does, in this folder
    bool timer = false;        // the game's timer drawn into the frames
    // The ghost raced (the best from --records), drawn into the frames, and every tick's ghost
    // as the picture has it, one a line.
    GhostMode ghost = GHOST_OFF;
    std::string ghost_trace;
    bool show_keys = false; // the tick's keys (and the ghost's) drawn into the frames
    int render = -1;        // with window: a PlatformRender; -1 as the game chooses
    bool set_line = false;  // the game's set line drawn over the title's frames
};

enum SimParse : int { SIM_PARSE_RUN, SIM_PARSE_HELP, SIM_PARSE_VERSION, SIM_PARSE_ERROR };

// SIM_PARSE_ERROR with a one-line reason in *error.
SimParse parse_sim_options(int argc, char** argv, SimOptions* options, std::string* error);

extern const char* const SIM_USAGE;
