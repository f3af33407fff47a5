// The problems of a stage file as the game will meet them: each with the line of the file it
// comes from and what the game does about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ProblemLevel : int {
    PROBLEM_ERROR,   // the stage cannot be played or cleared as drawn
    PROBLEM_WARNING, // the game does something the author most likely did not mean
    PROBLEM_NOTE,    // harmless, but the text says more than the game reads
};

struct StageProblem {
    ProblemLevel level;
    int32_t line; // 1 = the first line of the file; 0 when it concerns the whole file
    std::string what;
    std::string effect; // what the game does with it
};

// Seconds a one-up adds to the time limit; the checks run the enemies for the limit plus this.
constexpr int32_t CHECK_ONE_UP_SECONDS = 20;
// The longest run of the enemies the checks make, in ticks of play.
constexpr int32_t CHECK_MAX_TICKS = 24000;

std::vector<StageProblem> check_stage(const char* text, size_t size);

// The word that begins at offset in the text, as the reader took it; empty when none is left.
std::string stage_word_at(const char* text, size_t size, size_t offset);
