// Prove in the editor: a proof from the start of play, then the human-paced player from the
// same start, in one run of the game (the page runs each in a worker of its own, and a run must
// not depend on what ran before it).
#include "stage_proof.h"

#include "game/snapshot.h"
#include "game/stage.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

uint64_t g_states_told = 0;

// A data folder of its own: the game's pictures and sounds, and the stage as its stage 1.
class ProofFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = scratch_.make_data();
        fs::copy_file(fs::path(SKYFRAME_SOURCE_DIR) / "tests/web/editor_small.std",
                      data / "stage" / stage_file_name(1));
        scratch_.enter();
    }
    ScratchData scratch_{"editor-proof"};
};

TEST_F(ProofFolder, ProvesAndPlaysHumanPacedFromTheSameStart) {
    StageStart start;
    ASSERT_TRUE(open_first_stage(&start));
    EXPECT_EQ(start.time_limit, 120);
    HumanEndPlace first_place;
    const HumanRun first = human_run_from(start, 2, &first_place);

    SearchSettings settings;
    settings.improve_states = 20000;
    settings.progress = [](uint64_t states, uint32_t) { g_states_told = states; };
    const StageProof proof = prove_stage_from(start, settings);
    ASSERT_TRUE(proof.found) << proof.why;
    EXPECT_GT(g_states_told, 0u);
    // The balloon at the start of play and after every tick up to the goal's.
    ASSERT_EQ(proof.path.size(), 2 * ((size_t)proof.goal_tick + 1));
    EXPECT_EQ(proof.path[0], 96.0f); // the start tile, column 2 and row 7
    EXPECT_EQ(proof.path[1], 336.0f);
    EXPECT_NE(proof.keys.find("\n3 S\n"), std::string::npos) << proof.keys.substr(0, 80);

    // The search leaves nothing behind that a later run from the start would see.
    HumanEndPlace again_place;
    const HumanRun again = human_run_from(start, 2, &again_place);
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.end_tick, first.end_tick);
    EXPECT_EQ(again_place.x, first_place.x);
    EXPECT_EQ(again_place.y, first_place.y);
}

} // namespace

// A step holding Space while the shot cools down is not played: the search takes the outcome of
// the same step without Space. A search that plays every step must find the same way through
// the same states, in more steps.
TEST_F(ProofFolder, StepsLeftUnplayedWhileTheShotCoolsChangeNothing) {
    StageStart start;
    ASSERT_TRUE(open_first_stage(&start));
    SearchSettings settings;
    settings.improve_states = 20000;
    auto search = [&](bool every_step) {
        settings.play_every_step = every_step;
        snapshot_restore(start.snapshot.data());
        return search_goal(start.play.clock.clock, settings);
    };
    const SearchOutcome every = search(true), known = search(false);
    snapshot_restore(start.snapshot.data());
    ASSERT_TRUE(every.found) << every.why;
    EXPECT_EQ(known.found, every.found);
    EXPECT_EQ(known.keys, every.keys);
    EXPECT_EQ(known.goal_tick, every.goal_tick);
    EXPECT_EQ(known.states, every.states);
    EXPECT_LT(known.steps_played, every.steps_played);
}
