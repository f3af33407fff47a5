// The problems the editor lists for a stage file: the right line, and nothing for a sound stage.
#include "stage_check.h"

#include "game/stage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A sound 14 x 10 stage: the ring of blocks, a start, a goal, a turret firing into the wall and
// a platform that shuttles. Line numbers: stat 1, csdt 2, tiles 3-12, enec 13, enem 14 and 17.
const char* const ROWS[10] = {
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,", "1,0,0,0,0,0,0,0,0,0,0,0,0,1,", "1,0,0,0,0,0,0,0,0,0,0,4,0,1,",
    "1,0,0,0,0,0,0,0,0,0,0,0,0,1,", "1,0,0,0,0,0,5,0,0,0,0,0,0,1,", "1,0,0,0,0,0,0,0,0,0,0,0,0,1,",
    "1,0,0,0,0,0,0,0,0,0,0,0,0,1,", "1,0,3,0,0,0,0,0,0,0,0,0,0,1,", "1,0,0,0,0,0,0,0,0,0,0,0,0,1,",
    "1,1,1,1,2,2,2,2,2,2,1,1,1,1,",
};

std::string sound_stage(const std::string& enemies = "enec 2,\n"
                                                     "enem 15,576,336,48,48,0,2,1\n"
                                                     "SHOT -4,0,20\n"
                                                     "REPE 0,0,40\n"
                                                     "enem 6,240,288,48,48,3,0,0\n"
                                                     "MOVE 2,0,24\n"
                                                     "MOVE -2,0,24\n"
                                                     "REPE 0,0,-1\n",
                        int row_changed = -1, const std::string& row = "") {
    // This first line is 15 characters with its line break. One case cuts it off with substr(15)
    // to put its own in place, so a change of length here must be made there too.
    std::string text = "stat 120,14,10\ncsdt\n";
    // A replacement row is taken as it stands, so it must bring its own trailing comma; only the
    // line break is added.
    for (int r = 0; r < 10; ++r)
        text += (r == row_changed ? row : std::string(ROWS[r])) + "\n";
    return text + enemies + "exit\n";
}

std::vector<StageProblem> check(const std::string& text) {
    return check_stage(text.data(), text.size());
}

// Text for failure messages, one problem to a line. The level is left out, so a case that fails on
// the level alone still shows the expected text and line here.
std::string listing(const std::vector<StageProblem>& problems) {
    std::string all;
    for (const StageProblem& p : problems)
        all += "  line " + std::to_string(p.line) + ": " + p.what + " -> " + p.effect + "\n";
    return all;
}

TEST(StageCheck, ASoundStageHasNoProblems) {
    // Even a note counts as a problem here, which is stricter than the test of the shipped stages.
    std::vector<StageProblem> problems = check(sound_stage());
    EXPECT_TRUE(problems.empty()) << listing(problems);
}

struct Case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string text;
    ProblemLevel level;
    int line;
    const char* what; // a piece of the problem's text
};

class StageProblems : public ::testing::TestWithParam<Case> {};

TEST_P(StageProblems, ListedWithItsLine) {
    const Case& c = GetParam();
    std::vector<StageProblem> problems = check(c.text);
    bool found = false;
    for (const StageProblem& p : problems)
        found = found || (p.what.find(c.what) != std::string::npos && p.line == c.line &&
                          p.level == c.level && !p.effect.empty());
    EXPECT_TRUE(found) << "wanted \"" << c.what << "\" on line " << c.line << ", got:\n"
                       << listing(problems);
}

// A stage whose right wall is open on row 7, with a turret firing through the gap every tick.
std::string leaking_turret() {
    // Tiles are 48 pixels, so y 336 is row 7, the row whose last tile is opened. Shots start at
    // the middle of the box, x 504, and fly right at 6 pixels a tick, so they cover the 168 pixels
    // to the map's edge at 672 in 28 ticks while a new one is fired on each.
    return sound_stage("enec 1,\nenem 15,480,336,48,48,0,2,1\nSHOT 6,0,1\nREPE 0,0,1\n", 7,
                       "1,0,3,0,0,0,0,0,0,0,0,0,0,0,");
}

// Some expected numbers follow from the stage. The tiles stop after 87 because six full rows give
// 84 and three more are read before the "x". The mover starts at y 288 and rises a pixel a tick,
// so it stands at 0 on tick 288 and leaves on 289. The 2000 enemies get 499 ticks because tick 0
// counts too: 500 times 2000 is 1,000,000 enemy ticks. A jump to step 2 is out of range where the
// steps are 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Files, StageProblems,
    ::testing::Values(
        Case{"no_goal", sound_stage("enec 0,\n", 2, "1,0,0,0,0,0,0,0,0,0,0,0,0,1,"), PROBLEM_ERROR,
             2, "no goal"},
        Case{"no_start", sound_stage("enec 0,\n", 7, "1,0,0,0,0,0,0,0,0,0,0,0,0,1,"), PROBLEM_ERROR,
             2, "no start"},
        Case{"second_start_names_the_last",
             sound_stage("enec 0,\n", 8, "1,0,0,0,3,0,0,0,0,0,0,0,0,1,"), PROBLEM_WARNING, 11,
             "2 start tiles"},
        Case{"second_goal", sound_stage("enec 0,\n", 5, "1,0,0,4,0,0,0,0,0,0,0,0,0,1,"),
             PROBLEM_WARNING, 8, "2 goal tiles"},
        Case{"no_tile", sound_stage("enec 0,\n", 4, "1,0,0,0,0,9,5,0,0,0,0,0,0,1,"),
             PROBLEM_WARNING, 7, "tile value 9"},
        Case{"open_ring", sound_stage("enec 0,\n", 3, "0,0,0,0,0,0,0,0,0,0,0,0,0,1,"),
             PROBLEM_WARNING, 6, "ring of blocks is open at row 3, column 0"},
        Case{"tiles_stop_short", sound_stage("enec 0,\n", 6, "1,0,0,x,0,0,0,0,0,0,0,0,0,1,"),
             PROBLEM_ERROR, 9, "stops after 87 of its 140"},
        Case{"stat_space_before_comma", "stat 120 ,14,10\n" + sound_stage().substr(15),
             PROBLEM_WARNING, 1, "only 1 of its three"},
        Case{"jump_out_of_range",
             sound_stage("enec 1,\nenem 6,240,288,48,48,2,0,0\nMOVE 1,0,5\nREPE 2,0,-1\n"),
             PROBLEM_ERROR, 16, "jumps to step 2"},
        Case{"repe_that_is_a_move",
             sound_stage("enec 1,\nenem 6,240,288,48,48,2,0,0\nMOVE 1,0,5\nREPE 0,0,5\n"),
             PROBLEM_WARNING, 16, "REPE with 5 frames"},
        Case{"entry_cut_short", sound_stage("enec 1,\nenem 6,240,288,48,48,1,0,0\nMOVE 1 ,0,5\n"),
             PROBLEM_WARNING, 15, "move 0 reads only 1 of its three"},
        Case{"shot_word_unknown",
             sound_stage("enec 1,\nenem 15,576,336,48,48,0,2,1\nSHOT -4,0,20\nshot 0,0,40\n"),
             PROBLEM_WARNING, 16, "\"shot\""},
        Case{"enemy_outside_map", sound_stage("enec 1,\nenem 15,700,336,48,48,0,0,1\n"),
             PROBLEM_WARNING, 14, "outside the map"},
        Case{"enemy_beyond_count",
             sound_stage("enec 1,\nenem 15,576,336,48,48,0,0,1\nenem 15,96,96,48,48,0,0,1\n"),
             PROBLEM_WARNING, 15, "beyond the count of 1"},
        Case{"fewer_blocks_than_count", sound_stage("enec 3,\nenem 15,576,336,48,48,0,0,1\n"),
             PROBLEM_WARNING, 13, "counts 3 enemies but 1"},
        Case{"mover_leaves_the_map",
             sound_stage("enec 1,\nenem 6,240,288,48,48,1,0,0\nMOVE 0,-1,1000\n"), PROBLEM_WARNING,
             14, "leaves the map on tick 289"},
        Case{"balls_leave_the_map", leaking_turret(), PROBLEM_WARNING, 15, "from enemy 0 leave"},
        Case{"balls_fill_the_pool", leaking_turret(), PROBLEM_ERROR, 13, "task pool is full"},
        Case{"many_enemies_followed_for_fewer_ticks", sound_stage("enec 2000,\n"), PROBLEM_NOTE, 13,
             "2000 enemies are followed for 499 of 2800 ticks"},
        Case{"text_after_exit", sound_stage() + "enec 5,\n", PROBLEM_NOTE, 22, "after \"exit\""},
        Case{"rejected", "stat 1,2000000,1\ncsdt\n0,\nexit\n", PROBLEM_ERROR, 2,
             "more than 1,000,000 tiles"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The shipped stages are built to the rules: no error and no warning for any of them.
class ShippedStageCheck : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageCheck, HasNoErrorOrWarning) {
    std::ifstream in(std::string(SKYFRAME_DATA_DIR) + "/stage/" + stage_file_name(GetParam()));
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened also ends up as empty text, so this stops the test with a plain
    // cause before the stage is checked.
    ASSERT_FALSE(text.str().empty());
    std::vector<StageProblem> problems = check(text.str());
    std::vector<StageProblem> serious;
    // Notes are let through, because they do not count against a shipped stage.
    for (const StageProblem& p : problems)
        if (p.level != PROBLEM_NOTE) serious.push_back(p);
    EXPECT_TRUE(serious.empty()) << listing(serious);
}

// Range leaves out its end, so the + 1 brings in the last stage.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageCheck, ::testing::Range(1, MAX_STAGES + 1));

} // namespace
