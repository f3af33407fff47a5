// The check of a proof by the real simulator: skyframe-sim runs as a child process from the
// title with the proof's script and must reach its event on the proof's tick, in its stage.
#pragma once

#include "proof.h"

#include <string>

// skyframe-sim beside this program (installed), or in the sim folder of the same build.
std::string find_sim(const char* argv0);

// The game's data folder, and the pack of stages played in place of its own ("" for none).
struct SimData {
    std::string data_dir;
    std::string stages_dir;
};

// True when the replay reaches the event as the proof says; otherwise false with what the
// simulator did in *error.
bool verify_proof(const std::string& sim, const SimData& data, const std::string& path,
                  const Proof& proof, std::string* error);
