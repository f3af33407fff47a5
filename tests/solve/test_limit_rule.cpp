// The bar a stage's time limit must meet, judged from the runs on it.
#include "limit_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Run lengths are given to the rule in ticks, so clear(18) is 18 * 20 = 360 ticks.
constexpr uint64_t SECONDS = 20; // ticks

HumanResult clear(uint64_t seconds) {
    return {seconds * SECONDS, true};
}
// Its 100 ticks are 5 seconds, less than any clear here. Ordering the runs by ticks alone would
// put a miss first, where the rule wants it last.
constexpr HumanResult MISS = {100, false};

struct Case {
    const char* what;
    int stage, limit;
    // 0 stands for no clear by the solver, as an empty human list stands for no human runs. With
    // both, there is nothing to judge and the verdict is a failure.
    uint64_t solver_seconds;
    std::vector<HumanResult> human;
    bool ok;
};

TEST(SolveLimitRule, JudgesTheHumanMedianAndTheSolversClear) {
    // With a median of 20 s, stage 5 needs 3 * 20 = 60 and stage 6 needs 2.5 * 20 = 50. A miss
    // turns 18, 19, 21, 25 into a median of 21, which needs 52.5, so 50 fails. Where 600 is the
    // limit, the time is ample and only the number of counted clears can fail it. A solver clear
    // of 30 s needs 75, so 60 fails even though the human runs pass.
    const Case cases[] = {
        {"3 x the median on stage 5 is enough",
         5,
         60,
         10,
         {clear(18), clear(19), clear(20), clear(21), clear(30)},
         true},
        {"a second short of 3 x the median on stage 5",
         5,
         59,
         10,
         {clear(18), clear(19), clear(20), clear(21), clear(30)},
         false},
        {"stage 6 wants 2.5 x the median",
         6,
         50,
         10,
         {clear(18), clear(19), clear(20), clear(21), clear(30)},
         true},
        // The median is the middle run, not the mean: one slow run does not move it.
        {"one very slow run",
         6,
         50,
         10,
         {clear(18), clear(19), clear(20), clear(21), clear(200)},
         true},
        // A miss counts as longer than every clear, so it pushes the median up a place.
        {"a miss moves the median to the next clear",
         6,
         50,
         10,
         {MISS, clear(18), clear(19), clear(21), clear(25)},
         false},
        {"4 of 5 cleared is enough",
         6,
         60,
         10,
         {MISS, clear(18), clear(19), clear(21), clear(22)},
         true},
        {"3 of 5 cleared is not", 6, 600, 10, {MISS, MISS, clear(18), clear(19), clear(20)}, false},
        {"a clear with the one-up does not count",
         6,
         600,
         10,
         {{400, false}, {400, false}, clear(18), clear(19), clear(20)},
         false},
        {"fewer than five runs judge nothing",
         6,
         600,
         10,
         {clear(18), clear(19), clear(20), clear(21)},
         false},
        {"the solver's clear wants 2.5 x", 6, 24, 10, {}, false},
        {"the solver alone, with room", 6, 25, 10, {}, true},
        {"the human rule holds but not the solver's",
         6,
         60,
         30,
         {clear(18), clear(19), clear(20), clear(21), clear(22)},
         false},
        {"nothing to judge by", 6, 60, 0, {}, false},
    };
    for (const Case& c : cases) {
        StageRuns runs;
        runs.stage = c.stage;
        runs.limit = c.limit;
        runs.solver_ticks = c.solver_seconds * SECONDS;
        runs.human = c.human;
        Verdict v = judge_limit(runs);
        EXPECT_EQ(v.ok, c.ok) << c.what << ": " << v.text;
    }
}

TEST(SolveLimitRule, SaysWhatItMeasured) {
    StageRuns runs;
    runs.stage = 6;
    runs.limit = 50;
    runs.solver_ticks = 10 * SECONDS;
    // The same runs as in the case where a miss moves the median, now checked for the figures
    // reported.
    runs.human = {MISS, clear(18), clear(19), clear(21), clear(25)};
    // The figures come from 50 / 10 = 5.00 and 50 / 21 = 2.38. The solver's part is met, but one
    // part below 2.5 is enough to fail the whole stage.
    EXPECT_EQ(judge_limit(runs).text,
              "stage 06: limit 50 s; solver: 10.0 s, the limit 5.00 times it (2.5 wanted); "
              "human-paced: 4 of 5 cleared, median 21.0 s, the limit 2.38 times it (2.5 wanted): "
              "FAILS the bar");
}

} // namespace
