// The game's queue of runs for a hub: each new best of the game's own stages and of the game,
// or of the hub stage in play, is kept as its replay's key script, named for its stage; what a
// hub keeps no board of stays out.
#include "records/records_session.h"
#include "run/hub_names.h"
#include "shell/hub_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HubQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyframe-hub-queue-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        g_records = RecordsSession{};
        g_records.store.dir = dir_.string();
        g_records.store.hash = "0123456789abcdef";
        g_hub = HubLink{};
        g_hub.records = dir_.string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A best of the kind (KEPT_STAGE of `stage`, or KEPT_GAME) whose replay is on disk.
    KeepResult best(KeptKind kind, int stage) {
        KeepResult r;
        r.run.kind = kind;
        r.run.stage = stage;
        r.best = true;
        const fs::path replay = replay_path(g_records.store, kind == KEPT_GAME ? 0 : stage);
        fs::create_directories(replay.parent_path());
        std::ofstream(replay) << "# the replay of " << stage << "\n3 S\n";
        return r;
    }

    // The queued runs: their stage, as the files' names say, and their key scripts.
    std::vector<std::pair<std::string, std::string>> queued() {
        std::vector<std::pair<std::string, std::string>> runs;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_ / HUB_QUEUE, ec)) {
            const std::string name = entry.path().stem().string();
            EXPECT_EQ(entry.path().extension(), HUB_QUEUE_ENDING);
            std::stringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            runs.push_back({name.substr(name.find('-') + 1), text.str()});
        }
        std::sort(runs.begin(), runs.end());
        return runs;
    }

    fs::path dir_;
};

TEST_F(HubQueue, TheGamesOwnStagesAndTheGame) {
    g_records.store.shipped = true;
    KeepResult slower = best(KEPT_STAGE, 5);
    slower.best = false;
    KeepResult unproven = best(KEPT_STAGE, 6);
    unproven.unproven = true;
    hub_queue_bests({best(KEPT_STAGE, 3), best(KEPT_GAME, 15), slower, unproven,
                     KeepResult{{KEPT_REACHED, 7, 0, 0, {}}, true, 0, false}});
    const auto runs = queued();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::pair<std::string, std::string>{"game", "# the replay of 15\n3 S\n"}));
    EXPECT_EQ(runs[1],
              (std::pair<std::string, std::string>{"shipped:03", "# the replay of 3\n3 S\n"}));
}

TEST_F(HubQueue, AHubStageByItsIdAndNoOtherPack) {
    hub_queue_bests({best(KEPT_STAGE, 1)});
    EXPECT_TRUE(queued().empty()) << "a pack of the player's own has no board on a hub";
    g_hub.stage = "0123456789abcdef0123456789abcdef";
    hub_queue_bests({best(KEPT_STAGE, 1), best(KEPT_GAME, 1)});
    const auto runs = queued();
    ASSERT_EQ(runs.size(), 1u) << "a hub stage's best, not the game of one stage around it";
    EXPECT_EQ(runs[0].first, g_hub.stage);
}

} // namespace
