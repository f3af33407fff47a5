// Whole runs of skyframe-sim, each in a process of its own, on the shipped pictures and sounds
// and the fixture stages in tests/data/sim/stage: 01 the example stage (nothing happens until
// the time runs out), 02, 03 and 15 a goal right below the start, 04 a needle right below it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> read_lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The raw text of the first value named key in a state object, at or after from: a number,
// a quoted string with its quotes, null, or a whole array or object.
std::string value_of(const std::string& json, const std::string& key, size_t from = 0) {
    size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return "<no " + key + ">";
    size_t begin = at + key.size() + 3, end = begin;
    int depth = 0;
    bool quoted = false;
    for (; end < json.size(); ++end) {
        char c = json[end];
        if (quoted) {
            if (c == '\\')
                ++end;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0)
            break;
    }
    if (end < json.size() && depth == 0 && (json[end] == ']' || json[end] == '}') &&
        (json[begin] == '[' || json[begin] == '{'))
        ++end;
    return json.substr(begin, end - begin);
}

// The root's state: the first "state" of the object.
std::string root_state(const std::string& json) {
    return value_of(json, "state");
}

class SimRun : public testing::Test {
  protected:
    // A data folder with the shipped pictures and sounds and the fixture stages.
    void SetUp() override {
        std::string name = ::testing::TempDir() + "skyframe-sim-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directory(dir_ / "data");
        fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "bmp", dir_ / "data" / "bmp");
        fs::create_directory_symlink(fs::path(SKYFRAME_DATA_DIR) / "sound",
                                     dir_ / "data" / "sound");
        fs::create_directory_symlink(SKYFRAME_SIM_STAGES, dir_ / "data" / "stage");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name) const { return dir_ / name; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

    // Runs skyframe-sim in the work folder with the data folder and the arguments; gives the
    // exit code and keeps what it said on standard error in error_.
    int run(const std::string& args, const std::string& environment = "") {
        std::string command = "cd '" + dir_.string() + "' && " + environment + " '" +
                              SKYFRAME_SIM_EXE + "' --data data " + args + " 2> stderr.txt";
        int status = std::system(command.c_str());
        error_ = read_file(file("stderr.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A run with a trace, and the trace.
    std::vector<std::string> trace(const std::string& args, int expected_exit = 0) {
        EXPECT_EQ(run(args + " --trace trace.jsonl"), expected_exit) << args << ": " << error_;
        return read_lines(file("trace.jsonl"));
    }

    fs::path dir_;
    std::string error_;
};

TEST_F(SimRun, AStartedGameShowsTheTitleIntroCountdownAndPlayOnTheirTicks) {
    write("start.keys", "2 S\n200 -\n");
    const std::vector<std::string> lines = trace("--input start.keys");
    ASSERT_EQ(lines.size(), 202u);
    struct Expect {
        size_t tick;
        const char* state;
        const char* phase;
        const char* fill;
        const char* palette90;
    };
    // Space is polled from tick 2; the intro's 4000 ms count from stage_setup (tick 3), the
    // countdown's from the end of the intro (tick 83).
    const Expect expected[] = {
        {1, "\"title_wait\"", "0", "0", "[0,128,255]"},
        {2, "\"stage_setup\"", "0", "0", "[0,128,255]"},
        {3, "\"stage_load\"", "0", "16777215", "[0,128,255]"},
        {4, "\"stage_intro\"", "0", "16777215", "[0,0,0]"},
        {82, "\"stage_intro\"", "0", "16777215", "[0,0,0]"},
        {83, "\"ready_countdown\"", "1", "0", "[0,0,0]"},
        {162, "\"ready_countdown\"", "1", "0", "[0,0,0]"},
        {163, "\"play_watch\"", "2", "0", "[0,128,255]"},
        {202, "\"play_watch\"", "2", "0", "[0,128,255]"},
    };
    for (const Expect& e : expected) {
        const std::string& line = lines[e.tick - 1];
        EXPECT_EQ(value_of(line, "tick"), std::to_string(e.tick));
        EXPECT_EQ(value_of(line, "clock"), std::to_string(1000000 + 50 * e.tick));
        EXPECT_EQ(root_state(line), e.state) << "tick " << e.tick;
        EXPECT_EQ(value_of(line, "phase"), e.phase) << "tick " << e.tick;
        EXPECT_EQ(value_of(line, "fill"), e.fill) << "tick " << e.tick;
        EXPECT_EQ(value_of(line, "palette90"), e.palette90) << "tick " << e.tick;
    }
    EXPECT_EQ(value_of(lines[2], "player"), "null");
    EXPECT_EQ(value_of(lines[3], "player"),
              "{\"x\":96,\"y\":336,\"vx\":0,\"vy\":0,\"aim\":0,\"shot_tick\":0,"
              "\"state\":\"player_wait\"}");
    EXPECT_EQ(value_of(lines[3], "time_limit"), "120");
    // Three beeps a second apart from the countdown's first tick, then the go signal.
    for (size_t tick = 1; tick <= lines.size(); ++tick) {
        std::string sounds = value_of(lines[tick - 1], "sounds");
        std::string expected = tick == 84 || tick == 103 || tick == 123
                                   ? "[{\"id\":5,\"op\":\"play\"}]"
                               : tick == 143 ? "[{\"id\":6,\"op\":\"play\"}]"
                                             : "[]";
        EXPECT_EQ(sounds, expected) << "tick " << tick;
    }
}

TEST_F(SimRun, UntilStopsAfterTheFirstTickOfItsEvent) {
    write("start.keys", "2 S\n");
    // Up held: the balloon only turns, and every continue prompt goes on at once.
    write("hold-up.keys", "2 S\n100000 U\n");
    struct Case {
        const char* args;
        const char* event_state;
    };
    const Case cases[] = {
        {"--start-stage 2 --input start.keys --until stage_clear", "\"stage_clear_wait\""},
        {"--start-stage 15 --input start.keys --until game_clear", "\"game_clear_wait\""},
        {"--start-stage 15 --input start.keys --until title", "\"title_setup\""},
        {"--start-stage 4 --input start.keys --until miss", "\"miss_wait\""},
        {"--start-stage 4 --input hold-up.keys --until game_over", "\"game_over_wait\""},
        {"--input start.keys --until miss", "\"miss_wait\""}, // the time runs out
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = trace(c.args);
        ASSERT_FALSE(lines.empty()) << c.args;
        EXPECT_EQ(root_state(lines.back()), c.event_state) << c.args;
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            ASSERT_NE(root_state(lines[i]), c.event_state) << c.args << ", tick " << i + 1;
        // Every state of every task has its name.
        for (const std::string& line : lines)
            ASSERT_EQ(line.find("\"unknown\""), std::string::npos) << line;
    }
    const std::vector<std::string> over = trace("--start-stage 4 --input hold-up.keys "
                                                "--until game_over");
    EXPECT_EQ(value_of(over.back(), "lives"), "0");
}

TEST_F(SimRun, UntilGivesThreeWhenTheRunEndsWithoutTheEvent) {
    write("start.keys", "2 S\n");
    write("escape.keys", "2 S\n1 E\n");
    EXPECT_EQ(run("--input start.keys --until stage_clear --ticks 300"), 3) << error_;
    EXPECT_EQ(run("--input escape.keys --until miss"), 3) << error_;
    // The title at program start does not count.
    EXPECT_EQ(run("--until title --ticks 5"), 3) << error_;
    EXPECT_EQ(run("--start-stage 2 --input start.keys --until stage_clear --ticks 300"), 0)
        << error_;
}

// Each stage attempt as "stage/lives/time limit", read in the tick in which it loaded.
std::string attempts_of(const std::vector<std::string>& lines) {
    std::string attempts;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (root_state(lines[i]) == "\"stage_load\"")
            attempts += value_of(lines[i + 1], "stage") + "/" + value_of(lines[i + 1], "lives") +
                        "/" + value_of(lines[i + 1], "time_limit") + " ";
    return attempts;
}

TEST_F(SimRun, StartStageHoldsForEveryGameButContinuesAndNextStagesGoOn) {
    // Stage 2 is cleared at once and leads to stage 3.
    write("start.keys", "2 S\n");
    EXPECT_EQ(attempts_of(trace("--start-stage 2 --input start.keys --ticks 400")),
              "2/5/30 3/5/33 ");

    // Stage 4 is missed at once; each continue plays stage 4 again with a life fewer, and after
    // the game is over a new game starts at stage 4 again.
    write("hold-up.keys", "2 S\n100000 U\n");
    const size_t title_tick = trace("--start-stage 4 --input hold-up.keys --until title").size();
    // The title is set up in the next tick; its Space then reads released, then up, before a
    // press counts again.
    write("again.keys", "2 S\n" + std::to_string(title_tick - 2) + " U\n3 -\n1 S\n3 -\n");
    EXPECT_EQ(attempts_of(trace("--start-stage 4 --input again.keys")),
              "4/5/40 4/4/40 4/3/40 4/2/40 4/1/40 4/0/40 4/5/40 ");
}

TEST_F(SimRun, EscapeShutsTheGameDownAndEndsTheRun) {
    write("escape.keys", "2 S\n10 -\n1 E\n50 -\n");
    const std::vector<std::string> lines = trace("--input escape.keys --state state.json");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(root_state(lines[11]), "\"stage_intro\"");
    EXPECT_EQ(value_of(lines[12], "tick"), "13");
    EXPECT_EQ(root_state(lines[12]), "null");
    EXPECT_EQ(value_of(lines[12], "tasks"), "0");
    EXPECT_EQ(value_of(lines[12], "player"), "null");
    EXPECT_EQ(value_of(lines[12], "map"), "null");
    EXPECT_EQ(value_of(lines[12], "enemies"), "[]");
    EXPECT_EQ(read_file(file("state.json")), lines[12] + "\n");
}

TEST_F(SimRun, AMalformedScriptLineOrABadArgumentStopsTheRunWithTwo) {
    write("bad.keys", "2 S\n# fine so far\n3 Q\n");
    EXPECT_EQ(run("--input bad.keys --trace trace.jsonl"), 2);
    EXPECT_NE(error_.find("bad.keys: line 3:"), std::string::npos) << error_;
    EXPECT_FALSE(fs::exists(file("trace.jsonl"))); // nothing ran
    // One line says why; a bad option is followed by the usage.
    struct Case {
        const char* args;
        bool usage;
    };
    for (const Case& c : {Case{"--input missing.keys", false}, Case{"--ticks", true},
                          Case{"--until goal", true}, Case{"--frobnicate", true},
                          Case{"--render cpu --ticks 1", true}, Case{"--window --render vga", true},
                          Case{"--trace no/such/folder/trace.jsonl --ticks 1", false}}) {
        EXPECT_EQ(run(c.args), 2) << c.args;
        const std::string rest = error_.substr(error_.find('\n') + 1);
        EXPECT_EQ(rest.rfind("usage: skyframe-sim ", 0) == 0, c.usage) << c.args << ": " << error_;
        if (!c.usage) {
            EXPECT_EQ(rest, "") << c.args;
        }
    }
    EXPECT_EQ(std::system(("cd /tmp && '" + std::string(SKYFRAME_SIM_EXE) +
                           "' --data /no/such/data --ticks 1 2>/dev/null")
                              .c_str()) >>
                  8,
              2);
}

// A data folder lacks one of the game's three folders, or a key script is far larger than any
// run's: the run does not start, and one line says why.
TEST_F(SimRun, ADataFolderWithoutItsThreeFoldersOrAHugeScriptStopsTheRunWithTwo) {
    for (const char* folder : {"bmp", "sound", "stage"}) {
        fs::rename(dir_ / "data" / folder, dir_ / "aside");
        EXPECT_EQ(run("--ticks 1"), 2) << folder;
        EXPECT_EQ(error_, std::string("skyframe-sim: no ") + folder +
                              " folder in the data folder " + (dir_ / "data").string() + "\n");
        fs::rename(dir_ / "aside", dir_ / "data" / folder);
    }
    // 16 MiB of a valid script, and one line more.
    std::string huge;
    while (huge.size() <= (16u << 20))
        huge += "1 S\n1 -\n";
    write("huge.keys", huge);
    EXPECT_EQ(run("--input huge.keys --ticks 1"), 2);
    EXPECT_EQ(error_, "skyframe-sim: huge.keys: is larger than 16 MiB, no key script\n");
    EXPECT_EQ(run("--input - --ticks 1 < huge.keys"), 2);
    EXPECT_EQ(error_, "skyframe-sim: standard input: is larger than 16 MiB, no key script\n");
}

TEST_F(SimRun, StepPlaysOneLineATickAsTheSameScriptWould) {
    // The same keys as a script and as lines: Space to start, a wait, turns and shots.
    std::string script = "2 S\n170 -\n3 U\n1 UD\n2 S\n4 DS\n";
    std::string lines;
    for (auto [ticks, keys] : std::vector<std::pair<int, const char*>>{
             {2, "S"}, {170, "-"}, {3, "U"}, {1, "DU"}, {2, "S"}, {4, "  SD\r"}})
        for (int i = 0; i < ticks; ++i)
            lines += std::string(keys) + "\n";
    write("play.keys", script);
    write("lines.txt", lines);
    const std::vector<std::string> scripted = trace("--start-stage 4 --input play.keys");
    ASSERT_EQ(run("--start-stage 4 --step < lines.txt > step.jsonl"), 0) << error_;
    EXPECT_EQ(read_lines(file("step.jsonl")), scripted); // and the end of input ends the run

    // --until ends it too, with lines left over; a bad line ends it with 2, after the ticks
    // before it.
    ASSERT_EQ(run("--start-stage 4 --step --until title < lines.txt > step.jsonl"), 3);
    write("bad.txt", "S\nS\n-\nQ\n-\n");
    EXPECT_EQ(run("--step < bad.txt > step.jsonl"), 2);
    EXPECT_EQ(read_lines(file("step.jsonl")).size(), 3u);
    EXPECT_EQ(error_, "skyframe-sim: standard input: line 4: unknown key (use U, D, S, E, or - "
                      "alone for none)\n");
}

TEST_F(SimRun, ARecordedRunReplaysToTheSameTrace) {
    // Turns, shots and a miss; the recording stops with the run, at the miss.
    write("play.keys", "2 S\n170 -\n3 U\n1 UD\n2 S\n# a pause\n9 -\n4 DS\n200 S\n");
    const std::vector<std::string> played =
        trace("--start-stage 4 --input play.keys --until miss --record recorded.keys");
    const std::string recorded = read_file(file("recorded.keys"));
    EXPECT_EQ(recorded.substr(0, recorded.find('\n')),
              "# skyframe-sim key script; replay with --clock-start 1000000 --tick-ms 50 "
              "--start-stage 4");
    const std::vector<std::string> replayed = trace("--start-stage 4 --input recorded.keys");
    EXPECT_EQ(replayed, played);
}

// The PNG's size from its header.
std::pair<int, int> png_size(const std::string& png) {
    auto big_endian = [&](size_t at) {
        return (int)((unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
                     (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3]);
    };
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {big_endian(16), big_endian(20)};
}

TEST_F(SimRun, FramesAndTheMapPictureAreWritten) {
    write("start.keys", "2 S\n3 -\n");
    ASSERT_EQ(run("--input start.keys --frames frames --frame last.png --map-png map.png"), 0)
        << error_;
    for (int tick = 1; tick <= 5; ++tick) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", tick);
        EXPECT_EQ(png_size(read_file(file("frames") / name)), std::make_pair(640, 480)) << name;
    }
    EXPECT_FALSE(fs::exists(file("frames") / "frame-000006.png"));
    EXPECT_EQ(read_file(file("last.png")), read_file(file("frames") / "frame-000005.png"));
    EXPECT_EQ(png_size(read_file(file("map.png"))), std::make_pair(14 * 48, 10 * 48));

    // Every third frame: the ticks 3 and 6 of seven.
    write("seven.keys", "2 S\n5 -\n");
    ASSERT_EQ(run("--input seven.keys --frames some --frames-every 3 --frame seventh.png"), 0)
        << error_;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(file("some")))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000003.png", "frame-000006.png"}));
    EXPECT_EQ(read_file(file("some") / "frame-000003.png"),
              read_file(file("frames") / "frame-000003.png"));

    // No stage loaded: the run still succeeds, and says so.
    EXPECT_EQ(run("--ticks 2 --map-png none.png"), 0);
    EXPECT_FALSE(fs::exists(file("none.png")));
    EXPECT_NE(error_.find("no stage was loaded"), std::string::npos) << error_;
}

// --set-line draws the line naming the set of stages over the title's frames, and nothing over
// any other frame; without it the title's frames are the game's own.
TEST_F(SimRun, TheSetLineGoesOverTheTitleOnlyAndOnlyWhenAskedFor) {
    write("idle.keys", "5 -\n");
    ASSERT_EQ(run("--input idle.keys --frame title.png"), 0) << error_;
    ASSERT_EQ(run("--input idle.keys --frame title-line.png --set-line"), 0) << error_;
    EXPECT_NE(read_file(file("title-line.png")), read_file(file("title.png")));
    write("start.keys", "2 S\n8 -\n"); // the stage's intro card by the tenth tick
    ASSERT_EQ(run("--input start.keys --frame intro.png"), 0) << error_;
    ASSERT_EQ(run("--input start.keys --frame intro-line.png --set-line"), 0) << error_;
    EXPECT_EQ(read_file(file("intro-line.png")), read_file(file("intro.png")));
}

// The first line in which two traces differ, with its number; empty when they are the same.
std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string& x = i < a.size() ? a[i] : "<none>";
        const std::string& y = i < b.size() ? b[i] : "<none>";
        if (x != y) return "line " + std::to_string(i + 1) + ":\n" + x + "\n" + y;
    }
    return "";
}

// Without --frame or --frames the game draws nothing, and nothing it decides may change: misses,
// continues and a game over, a time over with its warning, a clear and the end of the game trace
// the same either way.
TEST_F(SimRun, TheTraceIsTheSameWhetherTheFramesAreDrawnOrNot) {
    struct Case {
        const char* args;
        const char* keys;
    };
    const Case cases[] = {
        // Five misses each continued from the prompt, then the last miss ends the game.
        {"--start-stage 4",
         "2 S\n296 -\n3 S\n277 -\n3 S\n277 -\n3 S\n277 -\n3 S\n277 -\n3 S\n300 -\n"},
        {"--start-stage 1 --ticks 2700", "2 S\n"},
        {"--start-stage 2", "2 S\n300 -\n"},
        {"--start-stage 15", "2 S\n300 -\n"},
    };
    const std::string shipped = SKYFRAME_DATA_DIR;
    std::vector<std::string> runs;
    for (const Case& c : cases) {
        write(std::to_string(runs.size()) + ".keys", c.keys);
        runs.push_back(std::string(c.args) + " --input " + std::to_string(runs.size()) + ".keys");
    }
    // The whole game on the shipped stages: the camera, enemies and shots.
    runs.push_back("--data '" + shipped + "' --input '" + shipped +
                   "/replays/full-game.keys' --until game_clear");
    for (const std::string& args : runs) {
        SCOPED_TRACE(args);
        const std::vector<std::string> bare = trace(args);
        fs::remove(file("last.png"));
        EXPECT_EQ(first_difference(trace(args + " --frame last.png"), bare), "");
        EXPECT_EQ(png_size(read_file(file("last.png"))), std::make_pair(640, 480));
    }
}

// The viewer on SDL's dummy drivers: no real window, the same game on the scripted clock.
TEST_F(SimRun, TheViewerRunsTheSameGameAsTheHeadlessRun) {
    const std::string dummy = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    write("start.keys", "2 S\n14 -\n");
    const std::vector<std::string> headless = trace("--input start.keys");
    ASSERT_EQ(run("--window --input start.keys --trace window.jsonl", dummy), 0) << error_;
    EXPECT_EQ(read_lines(file("window.jsonl")), headless);

    // Recording: the dummy keyboard has no key down.
    ASSERT_EQ(run("--window --record recorded.keys --ticks 12 --trace window.jsonl", dummy), 0)
        << error_;
    const std::string recorded = read_file(file("recorded.keys"));
    EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), "12 -\n");
    EXPECT_EQ(trace("--input recorded.keys"), read_lines(file("window.jsonl")));
}

} // namespace
