// The solver's measures tried on one stage of a test's own: a data folder of its own (the game's
// pictures and sounds, the stage as its stage 1), entered, and the game played headless to the
// stage's start of play, kept in start_ at the tick count clock_. One game a process: a fixture
// of this kind makes one test.
#pragma once

#include "play.h"

#include "game/stage.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class OneStageGame : public ::testing::Test {
  protected:
    void open(const char* name, const std::string& stage) {
        scratch_ = std::make_unique<ScratchData>(name);
        std::ofstream(scratch_->make_data() / "stage" / stage_file_name(1)) << stage;
        scratch_->enter();
        Play play;
        ASSERT_TRUE(play_open() && play_to_stage(&play, 1));
        play_stop_drawing();
        start_ = play_save();
        clock_ = play.clock.clock;
    }
    std::unique_ptr<ScratchData> scratch_;
    std::vector<uint8_t> start_;
    uint32_t clock_ = 0;
};
