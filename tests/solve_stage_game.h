// The solver's measures tried on one stage of a test's own: a data folder of its own (the game's
// pictures and sounds, the stage as its stage 1), entered, and the game played headless to the
// stage's start of play, kept in start_ at the tick count clock_. One game a process: a fixture
// of this kind makes one test.
#pragma once

#include "play.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class OneStageGame : public ::testing::Test {
  protected:
    void open(const std::string& name, const std::string& stage) {
        home_ = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() /
                ("skyframe-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "stage");
        for (const char* part : {"bmp", "sound"})
            std::filesystem::create_directory_symlink(
                std::filesystem::path(SKYFRAME_DATA_DIR) / part, root_ / part);
        std::ofstream(root_ / "stage/stage01.std") << stage;
        std::filesystem::current_path(root_);
        Play play;
        ASSERT_TRUE(play_open() && play_to_stage(&play, 1));
        play_stop_drawing();
        start_ = play_save();
        clock_ = play.clock.clock;
    }
    void TearDown() override {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path home_, root_;
    std::vector<uint8_t> start_;
    uint32_t clock_ = 0;
};
