// A pack of the player's own stages: which stages of a folder are played, and a game of them
// read from their own folder and cleared after the pack's last stage.
#include "game/flow.h"
#include "game_fixture.h"
#include "platform/data_file.h"
#include "run/stage_pack.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A scratch folder of stage files, removed afterwards.
class PackFolder {
  public:
    PackFolder() {
        std::string name = ::testing::TempDir() + "skyframe-pack-XXXXXX";
        if (mkdtemp(name.data())) dir_ = name;
    }
    ~PackFolder() { fs::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
    }
    std::string path() const { return dir_.string(); }

  private:
    fs::path dir_;
};

std::string stage_file(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "stage%02d.std", n);
    return name;
}

TEST(StagePack, TheStagesPlayedAreThoseFromStageOneWithoutAGapAndTheReaderDecides) {
    struct Case {
        std::vector<int> stages; // files written, each a stage the reader takes
        const char* refused;     // a further file the reader refuses, or null
        bool ok;
        int count;
        const char* ignored;
        const char* error; // what the reason says
    };
    const Case cases[] = {
        {{1}, nullptr, true, 1, "", ""},
        {{1, 2, 4}, nullptr, true, 2, "stage04.std", ""},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         nullptr,
         true,
         15,
         "stage16.std",
         ""},
        {{2, 3}, nullptr, false, 0, "", "no stage01.std in "},
        {{1}, "stage02.std", false, 0, "", "/stage02.std: more than 1,000,000 tiles"},
        // A refused file that is not played does not matter.
        {{1}, "stage03.std", true, 1, "stage03.std", ""},
    };
    for (const Case& c : cases) {
        PackFolder pack;
        for (int n : c.stages)
            pack.write(stage_file(n), sinking_stage(60, '.'));
        if (c.refused) pack.write(c.refused, "stat 60,1001,1000\n");
        int count = 0;
        std::string ignored, error;
        const bool ok = check_stage_pack(pack.path(), &count, &ignored, &error);
        SCOPED_TRACE(c.stages.size());
        ASSERT_EQ(ok, c.ok) << error;
        if (ok) {
            EXPECT_EQ(count, c.count);
            EXPECT_EQ(ignored, c.ignored);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(c.error[0] != '/' || error.rfind(pack.path(), 0) == 0) << error;
        }
    }
    std::string ignored, error;
    int count = 0;
    EXPECT_FALSE(check_stage_pack("/nonexistent/pack", &count, &ignored, &error));
    EXPECT_EQ(error, "/nonexistent/pack is not a folder");
}

using PackGame = GameFixture;

// The data folder's own stage 1 has no goal below the start: only the pack's has.
TEST_F(PackGame, TwoStagesFromTheirOwnFolderAreAWholeGameClearedAfterTheSecond) {
    PackFolder pack;
    pack.write("stage01.std", sinking_stage(60, 'G'));
    pack.write("stage02.std", sinking_stage(90, 'G'));
    data_.write_stage(1, sinking_stage(60, '.'));
    data_.write_stage(2, sinking_stage(60, '.'));
    int count = 0;
    std::string ignored, error;
    ASSERT_TRUE(check_stage_pack(pack.path(), &count, &ignored, &error)) << error;
    ASSERT_EQ(count, 2);
    struct Restore {
        ~Restore() {
            set_stage_folder("");
            g_stage_count = MAX_STAGES;
        }
    } restore;
    set_stage_folder(pack.path());
    g_stage_count = count;

    start_game();
    ASSERT_TRUE(run_until(stage_clear_wait, 400));
    ASSERT_TRUE(run_until(stage_setup, 200));
    tick();
    tick();
    EXPECT_EQ(digits_at(INTRO_TIME_LIMIT_AT, 3), "090"); // the pack's second stage
    ASSERT_TRUE(run_until(play_watch));
    TaskFn after = nullptr;
    for (int i = 0; i < 400 && !after; ++i) {
        tick();
        if (root()->update == stage_clear_wait || root()->update == game_clear_wait)
            after = root()->update;
    }
    EXPECT_EQ(after, game_clear_wait);
}

} // namespace
