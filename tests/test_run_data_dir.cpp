// Finding the data from wherever the game is started.
#include "run/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder to start from; the current directory is put back afterwards.
class DataDir : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("skyframe_data_dir_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
        fs::current_path(root_ / "elsewhere");
    }
    void TearDown() override {
        fs::current_path(home_);
        fs::remove_all(root_);
    }

    fs::path home_, root_;
};

void make_data(const fs::path& dir, std::initializer_list<const char*> folders) {
    for (const char* folder : folders)
        fs::create_directories(dir / folder);
}

TEST_F(DataDir, StaysWhereTheCurrentDirectoryHasTheData) {
    make_data(".", {"bmp", "sound", "stage"});
    EXPECT_TRUE(enter_data_dir((root_ / "prefix/bin/skyframe").c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "elsewhere"));
}

TEST_F(DataDir, FindsTheInstalledShareFolderBesideTheProgram) {
    fs::create_directories(root_ / "prefix/bin");
    make_data(root_ / "prefix/share/games/skyframe", {"bmp", "sound", "stage"});
    EXPECT_TRUE(enter_data_dir((root_ / "prefix/bin/../bin/skyframe").c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "prefix/share/games/skyframe"));
}

// A folder with only some of the three (a bmp folder of someone else's, say) is passed over.
TEST_F(DataDir, OnlyAFolderWithAllThreeCounts) {
    make_data(".", {"bmp", "stage"});
    make_data(root_ / "prefix/share/games/skyframe", {"bmp", "sound", "stage"});
    EXPECT_FALSE(is_data_dir("."));
    EXPECT_TRUE(enter_data_dir((root_ / "prefix/bin/skyframe").c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "prefix/share/games/skyframe"));
}

// Where an installed game looks: the current folder, then the share folder beside the program;
// when neither holds the data, its one message names them. A copy outside the build folder
// never reads the source tree's data, even when that tree is on the machine.
TEST_F(DataDir, AnInstalledCopySaysWhereItLookedAndNeverReadsTheSourceTree) {
    const std::vector<std::string> places =
        data_dir_places((root_ / "prefix/bin/skyframe").c_str());
    EXPECT_EQ(places,
              (std::vector<std::string>{"./", (root_ / "prefix/share/games/skyframe").string()}));

    make_data(root_ / "prefix/share/games/skyframe", {"sound", "stage"});
    std::string looked;
    EXPECT_FALSE(enter_data_dir((root_ / "prefix/bin/skyframe").c_str(), &looked));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "elsewhere"));
    EXPECT_EQ(missing_data_message(looked),
              "no game data found in ./, " + places[1] + "; reinstall or pass --data DIR");
}

// A folder named with --data gets a line that says what is wrong with it, never the advice to
// pass --data; a name that holds a newline cannot forge a second line.
TEST_F(DataDir, AFolderNamedOnTheCommandLineIsToldWhatItLacks) {
    make_data("half", {"bmp", "stage"});
    std::ofstream("plain") << "x";
    struct Case {
        const char* dir;
        const char* message;
    } cases[] = {
        {"none", "no game data in none: no such folder"},
        {"plain", "no game data in plain: not a folder"},
        {"half", "no game data in half: it has no sound folder"},
        {"x\nskyframe: fake", "no game data in x\\nskyframe: fake: no such folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named_data_message(c.dir), c.message);
}

// Entering a named folder checks it as the shell's message does: only a folder with all three
// of the game's folders is entered, and one without says which it lacks, for a program that
// words it its own way.
TEST_F(DataDir, ANamedFolderIsEnteredOnlyWithTheGamesThreeFolders) {
    make_data("half", {"bmp", "stage"});
    make_data("full", {"bmp", "sound", "stage"});
    struct Case {
        const char* dir;
        const char* lacking; // null: none
    } refused[] = {{"none", nullptr}, {"half", "sound"}};
    for (const Case& c : refused) {
        const DataDirEntry entry = enter_game_data(c.dir, "skyframe");
        EXPECT_FALSE(entry.entered) << c.dir;
        EXPECT_EQ(entry.message, named_data_message(c.dir));
        EXPECT_STREQ(entry.lacking, c.lacking) << c.dir;
        EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "elsewhere"));
    }
    const DataDirEntry entry = enter_game_data("full", "skyframe");
    EXPECT_TRUE(entry.entered);
    EXPECT_EQ(entry.message, "");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "elsewhere/full"));
}

// A program anywhere in its build folder (the game, a tool, a test) falls back on the source
// tree's data last: the build folder's CMake cache names the tree, so that no path of either is
// built into the program.
TEST_F(DataDir, ABuildFindsItsSourceTreeThroughTheCMakeCache) {
    fs::create_directories(root_ / "build/tools/sim");
    std::ofstream(root_ / "build/CMakeCache.txt")
        << "# This is the CMakeCache file.\nCMAKE_HOME_DIRECTORY:INTERNAL="
        << (root_ / "tree").string() << "\nCMAKE_BUILD_TYPE:STRING=Release\n";
    make_data(root_ / "tree/data", {"bmp", "sound", "stage"});
    EXPECT_EQ(data_dir_places((root_ / "build/tools/sim/skyframe-sim").c_str()).back(),
              (root_ / "tree/data").string());
    EXPECT_TRUE(enter_data_dir((root_ / "build/skyframe").c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "tree/data"));
}

TEST_F(DataDir, ABuildUsesTheSourceTreesData) {
    const fs::path in_build = fs::path(SKYFRAME_BUILD_DIR) / "tools/sim/skyframe-sim";
    EXPECT_EQ(data_dir_places(in_build.c_str()).back(),
              fs::path(SKYFRAME_SOURCE_DATA_DIR).lexically_normal().string());
    if (!fs::is_directory(fs::path(SKYFRAME_SOURCE_DATA_DIR) / "bmp"))
        GTEST_SKIP() << "no bitmaps in the source tree yet";
    EXPECT_TRUE(enter_data_dir(in_build.c_str()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), SKYFRAME_SOURCE_DATA_DIR));
}

TEST(ExecutablePath, NamesTheRunningProgramEvenWithoutADirectoryInArgv0) {
    const std::string path = executable_path("skyframe_tests");
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    EXPECT_TRUE(fs::exists(path)) << path;
}

} // namespace
