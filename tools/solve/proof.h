// A proof: a key script for skyframe-sim, from the title, and what replaying it must give. The
// script's header says how to replay it and on which tick the event comes; a replay that
// reaches the event on any other tick went another way (a miss and a continue take far
// longer), so the tick is checked too.
#pragma once

#include "run/key_script.h"

#include <cstdint>
#include <string>

struct Proof {
    int start_stage = 0;     // --start-stage; 0 for a whole game
    int last_stage = 0;      // the stage whose goal ends the proof
    uint64_t event_tick = 0; // ticks from program start to the goal's tick
    uint64_t play_start = 0; // ticks before the first tick of play of the last stage
    int time_limit = 0;      // seconds, of the last stage
    // A run of the human-paced player (seed 1 and up; 0 for the solver's proof): it may end in
    // a miss (a burst or the time over), and it may have taken the one-up.
    int seed = 0;
    bool missed = false;
    bool one_up_taken = false;
    // The pack of stages it was played on, as the command line named it; empty for the game's
    // own stages. Its replay line names it.
    std::string stages;
    KeyScript script{};
};

// "stage03.keys" for a proof of stage 3, "full-game.keys" for stage 0, the whole game;
// "stage03-seed2.keys" for the human-paced player's run of stage 3 with seed 2.
std::string proof_file_name(int start_stage, int seed = 0);

// "stage_clear", or "game_clear" when the last stage is the set's last; "miss" for a run that
// ended in one.
const char* proof_event(const Proof& proof);

// Ticks of play as seconds, to a tenth: "40.6" for 812.
std::string play_seconds(uint64_t ticks);

// "stage 03: cleared in 812 ticks (40.6 s of 90 s)"-like summary of a proof of one stage;
// "stage 03 seed 2: ..." for a human-paced run, which may also be "missed on tick 230 of play
// (...)" or add ", with the one-up".
std::string proof_summary(const Proof& proof);

// The tick (from 1) at which the keys first change sooner than three ticks after the change
// before, or 0 when they never do: a person's hands, not a frame-perfect player's.
uint64_t first_hasty_change(const KeyScript& script);

// The proof as a key script with its header, as a proof file holds it.
std::string proof_text(const Proof& proof);
// Reads a proof file; false with the reason in *error.
bool read_proof(const std::string& path, Proof* proof, std::string* error);
