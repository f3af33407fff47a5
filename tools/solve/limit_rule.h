// The bar a shipped stage must meet, judged from its time limit and the runs played on it:
// the human-paced player clears it in at least 4 of 5 seeds within the limit and without the
// one-up; the limit is at least 3 times the median of those runs on stages 1 to 5 and 2.5
// times on 6 to 15, a failed run counting as longer than any clear; and at least 2.5 times the
// solver's clear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BAR_SEEDS = 5;
constexpr int BAR_CLEARS = 4;

struct HumanResult {
    uint64_t ticks; // ticks of play to the run's end
    bool cleared;   // reached the goal, without the one-up
};

struct StageRuns {
    int stage = 0;
    int limit = 0;             // seconds, as the stage file sets it
    uint64_t solver_ticks = 0; // the solver's clear in ticks of play; 0 when not judged
    std::vector<HumanResult> human;
};

// The middle of the runs (at least one), failures counting as longer than every clear; 0 when
// that run failed.
uint64_t median_clear(const std::vector<HumanResult>& runs);

// The first stages teach the game and give more room: 3 times the human-paced median against
// 2.5 on the later ones.
constexpr int TEACHING_STAGES = 5;
// Times the limit must be of the human-paced median on this stage.
double human_room_wanted(int stage);
constexpr double SOLVER_ROOM_WANTED = 2.5;

struct Verdict {
    bool ok;
    std::string text; // "stage 06: limit 180 s; ..." with what was measured and wanted
};

// Judges what there is: the solver's rule when solver_ticks is given, the human-paced rule
// when any human run is (then at least BAR_SEEDS are wanted). Nothing to judge is a fault.
Verdict judge_limit(const StageRuns& runs);
