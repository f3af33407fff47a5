// The ghost through skyframe-sim runs, each in a process of its own: a run with the ghost on is
// tick for tick the run without it, and the ghost stands where the raced replay's balloon stood
// on the same tick of play, through the live camera, until it waits at its goal.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DATA = SKYFRAME_DATA_DIR;

std::vector<std::string> lines_of(const fs::path& path) {
    std::string text, why;
    read_whole_file(path.c_str(), &text, &why, SIZE_MAX);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A scalar field of a JSON line (its first of that name), as its text.
std::string field(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "<no " + key + ">";
    const size_t begin = at + key.size() + 3;
    return json.substr(begin, json.find_first_of(",}", begin) - begin);
}

std::string run_args(const std::string& replay) {
    return "--start-stage 1 --until stage_clear --input '" + (DATA / "replays" / replay).string() +
           "'";
}
const std::string PROOF1 = "stage01.keys";
const std::string HUMAN1 = "human/stage01-seed2.keys";

class GhostRuns : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "skyframe-ghost-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // skyframe-sim in the test's folder, with the records in its records/; true when it exits 0.
    bool sim(const std::string& args) const {
        const std::string command = "cd '" + dir_.string() + "' && '" + SKYFRAME_SIM_EXE +
                                    "' --records records " + args + " 2> stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::vector<std::string> lines(const std::string& name) const { return lines_of(dir_ / name); }

    fs::path dir_;
};

// The first tick of play of a trace's last attempt (1-based, as the ticks are).
size_t play_start(const std::vector<std::string>& trace) {
    size_t start = 0;
    for (size_t i = 0; i < trace.size(); ++i)
        if (field(trace[i], "state") == "\"play_watch\"" &&
            (i == 0 || field(trace[i - 1], "state") != "\"play_watch\""))
            start = i + 1;
    return start;
}

TEST_F(GhostRuns, TheGhostRacesTheReplayAndTouchesNothing) {
    // The best is the proof, so both modes race the same run.
    const struct {
        const char* mode;
        bool set_best;
    } cases[] = {{"best", true}, {"solver", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove_all(dir_ / "records");
        ASSERT_TRUE(sim(run_args(PROOF1) + " --trace raced.trace"));
        if (!c.set_best) fs::remove_all(dir_ / "records");
        ASSERT_TRUE(sim(run_args(HUMAN1) + " --trace alone.trace"));
        ASSERT_TRUE(sim(run_args(HUMAN1) + " --trace live.trace --ghost " + c.mode +
                        " --ghost-trace ghost.trace"));
        EXPECT_EQ(lines("live.trace"), lines("alone.trace"));

        const std::vector<std::string> raced = lines("raced.trace"), live = lines("live.trace"),
                                       ghost = lines("ghost.trace");
        ASSERT_EQ(ghost.size(), live.size());
        const size_t raced_start = play_start(raced), live_start = play_start(live);
        ASSERT_GT(raced_start, 0u);
        const size_t goal = raced.size() - raced_start; // the raced run's ticks of play
        ASSERT_GT(live.size() - live_start, goal) << "the live run is the slower";
        for (size_t tick = 1; tick <= live.size(); ++tick) {
            const std::string& g = ghost[tick - 1];
            SCOPED_TRACE(g);
            if (tick < live_start) {
                EXPECT_EQ(g, "{\"tick\":" + std::to_string(tick) + "}") << "none before play";
                continue;
            }
            const size_t of_play = tick - live_start;
            const std::string& there = raced[raced_start - 1 + std::min(of_play, goal)];
            EXPECT_EQ(field(g, "x"), field(there, "x"));
            EXPECT_EQ(field(g, "y"), field(there, "y"));
            EXPECT_EQ(field(g, "aim"), field(there, "aim"));
            EXPECT_EQ(field(g, "at_goal"), of_play >= goal ? "true" : "false");
            const std::string& now = live[tick - 1];
            EXPECT_EQ(
                std::stoi(field(g, "screen_x")),
                (int)std::trunc(std::stod(field(g, "x")) - std::stoi(field(now, "camera_x"))));
            EXPECT_EQ(
                std::stoi(field(g, "screen_y")),
                (int)std::trunc(std::stod(field(g, "y")) - std::stoi(field(now, "camera_y"))));
        }
    }
}

TEST_F(GhostRuns, NoBestNoGhost) {
    ASSERT_TRUE(sim(run_args(HUMAN1) + " --ghost best --ghost-trace ghost.trace"));
    const std::vector<std::string> ghost = lines("ghost.trace");
    ASSERT_FALSE(ghost.empty());
    for (const std::string& line : ghost)
        ASSERT_EQ(line.find("\"x\""), std::string::npos) << line;
}

} // namespace
