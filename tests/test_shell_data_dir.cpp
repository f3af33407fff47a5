// Finding the data from wherever the game is started.
#include "shell/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder to start from; the current directory is put back afterwards.
class DataDir : public ::testing::Test {
  protected:
    // Each test starts in an empty folder of its own, and TearDown relies on home_ having been
    // read before the directory changes.
    void SetUp() override {
        home_ = fs::current_path();
        // The process id keeps test programs running at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("skyframe_data_dir_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
        fs::current_path(root_ / "elsewhere");
    }
    void TearDown() override {
        // Leaving root_ has to come before removing it, or the next SetUp would ask for a current
        // directory that no longer exists.
        fs::current_path(home_);
        fs::remove_all(root_);
    }

    fs::path home_, root_;
};

TEST_F(DataDir, StaysWhereTheCurrentDirectoryHasTheData) {
    fs::create_directory("bmp");
    EXPECT_TRUE(enter_data_dir((root_ / "prefix/bin/skyframe").c_str()));
    // equivalent compares the folders themselves, not the spelling of their paths, so a symbolic
    // link in the temporary path does no harm.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "elsewhere"));
}

TEST_F(DataDir, FindsTheInstalledShareFolderBesideTheProgram) {
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "prefix/share/skyframe/bmp");
    // Only the folders exist, not the program file. The path goes through bin/.. on purpose, so it
    // is not in its shortest form.
    EXPECT_TRUE(enter_data_dir((root_ / "prefix/bin/../bin/skyframe").c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "prefix/share/skyframe"));
}

TEST_F(DataDir, ABuildUsesTheSourceTreesData) {
    if (!fs::is_directory(fs::path(SKYFRAME_SOURCE_DATA_DIR) / "bmp"))
        GTEST_SKIP() << "no bitmaps in the source tree yet";
    EXPECT_TRUE(enter_data_dir((root_ / "build/skyframe").c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), SKYFRAME_SOURCE_DATA_DIR));
}

TEST(ExecutablePath, NamesTheRunningProgramEvenWithoutADirectoryInArgv0) {
    const std::string path = executable_path("skyframe_tests");
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    EXPECT_TRUE(fs::exists(path)) << path;
}

} // namespace
