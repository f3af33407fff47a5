// Runs of skyframe-sim --records, each in a process of its own, through the record keeper as the
// game has it: the records they set, the replays they write (each checked by playing it back to
// the tick its header names), broken records files, and several games writing at once.
#include "records/records.h"
#include "records/records_store.h"
#include "run/key_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DATA = SKYFRAME_DATA_DIR;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scalar field of a state object, as its text.
std::string field(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "<no " + key + ">";
    const size_t begin = at + key.size() + 3;
    return json.substr(begin, json.find_first_of(",}", begin) - begin);
}

// The keys of a shipped replay from its tick `from` on.
std::string keys_from(const std::string& name, uint64_t from) {
    KeyScript script, tail;
    std::string error;
    EXPECT_TRUE(parse_key_script(contents(DATA / "replays" / name), &script, &error)) << error;
    KeyCursor cursor = key_cursor(&script);
    for (uint64_t tick = 1; tick <= script.total_ticks; ++tick) {
        const uint8_t keys = next_keys(&cursor);
        if (tick >= from) append_tick(&tail, keys);
    }
    return format_key_script(tail, "");
}

class RecordRuns : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "skyframe-records-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        records_ = dir_ / "records";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }

    // skyframe-sim with the arguments and the records in records_; its exit code, and what it
    // said on standard error in error_.
    int sim(const std::string& args) {
        const std::string command = "cd '" + dir_.string() + "' && timeout -s KILL 60 '" +
                                    SKYFRAME_SIM_EXE + "' --records '" + records_.string() + "' " +
                                    args + " 2> stderr.txt";
        const int status = std::system(command.c_str());
        error_ = contents(dir_ / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    StageSetRecords set_of(const std::string& hash) const {
        Records records;
        std::string error;
        EXPECT_TRUE(parse_records(contents(records_ / "records.ini"), &records, &error)) << error;
        const StageSetRecords* set = find_records_set(records, hash);
        return set ? *set : StageSetRecords{};
    }

    // Every replay under replays/ plays back to the goal of its stage (or of stage 15, for the
    // game) on the tick its header names, entering the clear there, and proves the time that
    // records.ini holds for it. Replays of another set of stages play with the option their
    // header names (--data DIR or --stages DIR) on the folder given, which both of their
    // commands name.
    void expect_replays_prove_records(const std::string& option = "", const std::string& dir = "") {
        std::error_code ec;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(records_ / "replays", ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string text = contents(entry.path());
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            const size_t check = text.find("# Check: skyframe-sim ");
            ASSERT_NE(check, std::string::npos);
            const bool shipped = entry.path().parent_path().filename() == "replays";
            std::string args = text.substr(check + 22, text.find('\n', check) - check - 22);
            args.replace(args.find("--input " + name), 8 + name.size(),
                         "--input '" + entry.path().string() + "'");
            // Another set of stages is checked on the folder that holds them.
            const std::string named = shipped ? "" : std::string(" ").append(option).append(" DIR");
            const size_t at = shipped ? std::string::npos : args.find(named);
            EXPECT_EQ(at == std::string::npos, shipped) << args;
            if (at != std::string::npos)
                args.replace(at, named.size(),
                             std::string(" ").append(option).append(" '").append(dir).append("'"));
            EXPECT_NE(text.find(std::string("# Watch: skyframe")
                                    .append(named)
                                    .append(" --replay ")
                                    .append(name)),
                      std::string::npos)
                << text.substr(0, 400);
            const std::string command = std::string("'") + SKYFRAME_SIM_EXE + "' " + args +
                                        " --state '" + (dir_ / "state.json").string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const std::string state = contents(dir_ / "state.json");
            const bool game = name == "game.keys";
            const int stage = game ? 15 : std::stoi(name.substr(5, 2));
            EXPECT_EQ(field(state, "state"),
                      stage == 15 ? "\"game_clear_wait\"" : "\"stage_clear_wait\"");
            EXPECT_EQ(field(state, "stage"), std::to_string(stage));
            EXPECT_EQ(field(state, "phase_tick"), field(state, "clock")) << "entered on this tick";
            const std::string hash = shipped ? stage_set_hash(DATA.string())
                                             : entry.path().parent_path().filename().string();
            const StageSetRecords set = set_of(hash);
            const uint32_t ticks = game ? set.game.ticks : set.stages[stage - 1].ticks;
            EXPECT_NE(text.find("(" + std::to_string(ticks) + " ticks"), std::string::npos)
                << text.substr(0, 200);
        }
    }

    fs::path dir_, records_;
    std::string error_;
};

const std::string PROOF1 = "--start-stage 1 --until stage_clear --input '" +
                           (DATA / "replays/stage01.keys").string() + "'";
const std::string HUMAN1 = "--start-stage 1 --until stage_clear --input '" +
                           (DATA / "replays/human/stage01-seed2.keys").string() + "'";

// One set of stages through runs one after the other: what records.ini holds for stage 1 and
// the game at the end, and every replay on disk proving its record.
TEST_F(RecordRuns, WhatEachRunSets) {
    // Stage 1 left alone runs out of time (1200 ticks of play) and offers a continue; Space
    // takes it; then the proof's keys from its stage setup on.
    const std::string continued =
        write("continued.keys", "2 S\n1470 -\n1 S\n" + keys_from("stage01.keys", 3)).string();
    // A miss with every continue taken until no life is left.
    std::string over_keys = "2 S\n";
    for (int miss = 0; miss < 5; ++miss)
        over_keys += "1470 -\n1 S\n";
    const std::string over = write("over.keys", over_keys).string();
    struct Case {
        const char* what;
        std::vector<std::string> runs;
        uint32_t stage1_ticks; // 0: no time for stage 1
        int lives_lost;
        uint32_t game_ticks;
        uint16_t reached;
    };
    const Case cases[] = {
        {"a first clear", {HUMAN1}, 184, 0, 0, 1},
        {"a faster clear replaces it", {HUMAN1, PROOF1}, 133, 0, 0, 1},
        {"a slower clear keeps the best", {PROOF1, HUMAN1}, 133, 0, 0, 1},
        {"a clear after a continue",
         {"--start-stage 1 --until stage_clear --input " + continued},
         133,
         1,
         0,
         1},
        {"a game over", {"--until game_over --input " + over}, 0, 0, 0, 1},
        {"a whole game",
         {"--until game_clear --input '" + (DATA / "replays/full-game.keys").string() + "'"},
         133,
         0,
         10019,
         0x7FFF},
    };
    const std::string shipped = stage_set_hash(DATA.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(records_);
        std::string replay_before_last;
        for (const std::string& run : c.runs) {
            replay_before_last = contents(records_ / "replays/stage01.keys");
            ASSERT_EQ(sim(run), 0) << error_;
            EXPECT_EQ(error_, "");
        }
        const StageSetRecords set = set_of(shipped);
        EXPECT_EQ(set.stages[0].ticks, c.stage1_ticks);
        EXPECT_EQ(set.stages[0].lives_lost, c.lives_lost);
        EXPECT_EQ(set.game.ticks, c.game_ticks);
        EXPECT_EQ(set.reached, c.reached);
        EXPECT_EQ(fs::exists(records_ / "replays/stage01.keys"), c.stage1_ticks != 0);
        if (std::string(c.what) == "a slower clear keeps the best") {
            EXPECT_EQ(contents(records_ / "replays/stage01.keys"), replay_before_last);
        }
        expect_replays_prove_records();
    }
    // The whole game's stage bests each replay from the shortest fresh start: some from their
    // own stage, and at least one from the game's start, where a key held into the stage's
    // first tick of play reads as held only after the stages before it.
    int from_game_start = 0;
    for (int stage = 2; stage <= 15; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "replays/stage%02d.keys", stage);
        if (contents(records_ / name).find("--start-stage") == std::string::npos) ++from_game_start;
    }
    EXPECT_GT(from_game_start, 0);
    EXPECT_LT(from_game_start, 14);
}

// Stages of one's own, in a data folder or as a pack, get records and replays of their own,
// beside the shipped ones; a run on a clock that is not 50 ms a tick sets no time, since no key
// script would play it again.
TEST_F(RecordRuns, AnotherSetOfStagesAndAnUnevenClock) {
    const fs::path data = dir_ / "data";
    fs::create_directory(data);
    fs::create_directory_symlink(DATA / "bmp", data / "bmp");
    fs::create_directory_symlink(DATA / "sound", data / "sound");
    fs::create_directory_symlink(SKYFRAME_SIM_STAGES, data / "stage");
    ASSERT_EQ(sim(PROOF1), 0) << error_;
    // Stage 2 of the fixtures has its goal right below the start: Space at the title is all.
    write("start.keys", "3 S\n");
    const std::string stage2 = "--data data --start-stage 2 --until stage_clear --input start.keys";
    ASSERT_EQ(sim(stage2), 0) << error_;
    const std::string mine = stage_set_hash(data.string());
    ASSERT_NE(mine, stage_set_hash(DATA.string()));
    EXPECT_TRUE(fs::exists(records_ / "replays" / mine / "stage02.keys"));
    EXPECT_FALSE(fs::exists(records_ / "replays/stage02.keys"));
    EXPECT_NE(set_of(mine).stages[1].ticks, 0u);
    EXPECT_EQ(set_of(mine).stages[0].ticks, 0u);
    EXPECT_EQ(set_of(stage_set_hash(DATA.string())).stages[0].ticks, 133u);
    expect_replays_prove_records("--data", data.string());

    // The same stages as a pack: their own records again, whose replays name the pack.
    fs::remove_all(records_);
    ASSERT_EQ(sim("--stages '" + std::string(SKYFRAME_SIM_STAGES) +
                  "' --start-stage 2 --until stage_clear --input start.keys"),
              0)
        << error_;
    EXPECT_TRUE(fs::exists(records_ / "replays" / mine / "stage02.keys"));
    expect_replays_prove_records("--stages", SKYFRAME_SIM_STAGES);

    fs::remove_all(records_);
    ASSERT_EQ(sim(stage2 + " --tick-ms 60"), 0);
    EXPECT_EQ(set_of(mine).stages[1].ticks, 0u);
    EXPECT_EQ(set_of(mine).reached, 0x2);
    EXPECT_NE(error_.find("skyframe: stage 2 cleared in "), std::string::npos) << error_;
    EXPECT_NE(error_.find("it is not kept as a record"), std::string::npos) << error_;
}

// The set's hash reads every stage file of the set, those never played too: one that is no
// regular file or far too large counts as an empty stage, and the run is kept as ever. Each
// once hung the run before its first tick or ended it.
TEST_F(RecordRuns, AStageFileInTheWayOfTheHashIsTakenAsEmpty) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data / "stage");
    fs::create_directory_symlink(DATA / "bmp", data / "bmp");
    fs::create_directory_symlink(DATA / "sound", data / "sound");
    for (const fs::directory_entry& e : fs::directory_iterator(DATA / "stage"))
        fs::copy(e.path(), data / "stage" / e.path().filename());
    const fs::path stage3 = data / "stage/stage03.std";
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { mkfifo(f.c_str(), 0644); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"8 GiB",
         [](const fs::path& f) {
             std::ofstream(f) << "stat 9,14,10\n";
             fs::resize_file(f, (uintmax_t)8 << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(records_);
        fs::remove(stage3);
        c.make(stage3);
        ASSERT_EQ(sim("--data data " + PROOF1), 0) << error_;
        EXPECT_EQ(error_, "");
        EXPECT_EQ(set_of(stage_set_hash(data.string())).stages[0].ticks, 133u);
    }
}

// A records file that cannot be read as one is never overwritten: it is moved aside with one
// line on standard error, and the run's records start afresh.
TEST_F(RecordRuns, ABrokenFileIsMovedAside) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
        const char* why;
    };
    const Case cases[] = {
        {"broken text",
         [](const fs::path& f) { std::ofstream(f) << "[stages 0123456789abcdef]\nbest = 1\n"; },
         "line 2: unknown key 'best'"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a directory"},
        {"unreadable", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "cannot open: Too many levels of symbolic links"},
        // These three once hung the run before its first tick or ended it reading into memory.
        {"a FIFO", [](const fs::path& f) { mkfifo(f.c_str(), 0644); },
         "is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "is a device, not a regular file"},
        {"8 GiB",
         [](const fs::path& f) {
             std::ofstream(f) << "[stages 0123456789abcdef]\n";
             fs::resize_file(f, (uintmax_t)8 << 30);
         },
         "is larger than 8 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(records_);
        fs::create_directories(records_);
        const fs::path file = records_ / "records.ini";
        c.make(file);
        std::error_code ec;
        const std::string before =
            fs::is_regular_file(file, ec) && fs::file_size(file) < 100 ? contents(file) : "";
        ASSERT_EQ(sim(PROOF1), 0) << error_;
        const fs::path aside = records_ / ("records.ini.broken-" + today());
        EXPECT_EQ(error_, "skyframe: " + file.string() + ": " + c.why + "; moved aside to " +
                              aside.string() + ", the records start afresh\n");
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
        if (!before.empty()) {
            EXPECT_EQ(contents(aside), before);
        }
        EXPECT_EQ(set_of(stage_set_hash(DATA.string())).stages[0].ticks, 133u);
        // A second broken file the same day takes the next name.
        fs::remove(file);
        c.make(file);
        ASSERT_EQ(sim(PROOF1), 0) << error_;
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside.string() + ".2")));
    }
}

// Games started at once, each with a best of its own stage: every one is kept. Over a broken
// file, many sets and then a line of garbage, exactly one of them moves it aside (once, three
// of six kept nothing, and others moved each other's good files aside as .2 and .3).
TEST_F(RecordRuns, GamesWritingAtOnceLoseNothing) {
    std::string broken;
    for (int set = 0; set < 10000; ++set) {
        char line[64];
        std::snprintf(line, sizeof line, "[stages %016x]\nreached = 1 2\n", set + 1);
        broken += line;
    }
    broken += "garbage\n";
    for (const int games : {15, 6}) {
        SCOPED_TRACE(games);
        fs::remove_all(records_);
        if (games == 6) {
            fs::create_directories(records_);
            write("records/records.ini", broken);
        }
        std::string command = "cd '" + dir_.string() + "' && { ";
        for (int stage = 1; stage <= games; ++stage) {
            char script[64];
            std::snprintf(script, sizeof script, "replays/stage%02d.keys", stage);
            command += std::string("'") + SKYFRAME_SIM_EXE + "' --records '" + records_.string() +
                       "' --until " + (stage == 15 ? "game_clear" : "stage_clear") +
                       " --start-stage " + std::to_string(stage) + " --input '" +
                       (DATA / script).string() + "' 2>>stderr.txt & ";
        }
        command += "wait; }";
        fs::remove(dir_ / "stderr.txt");
        ASSERT_EQ(std::system(command.c_str()), 0);
        const StageSetRecords set = set_of(stage_set_hash(DATA.string()));
        EXPECT_EQ(set.reached, (1u << games) - 1);
        for (int stage = 1; stage <= games; ++stage)
            EXPECT_NE(set.stages[stage - 1].ticks, 0u) << "stage " << stage;
        expect_replays_prove_records();
        std::vector<std::string> aside;
        for (const fs::directory_entry& e : fs::directory_iterator(records_))
            if (e.path().filename().string().rfind("records.ini.broken-", 0) == 0)
                aside.push_back(e.path().filename().string());
        const std::string said = contents(dir_ / "stderr.txt");
        if (games == 6) {
            ASSERT_EQ(aside.size(), 1u) << said;
            EXPECT_EQ(contents(records_ / aside[0]), broken);
            EXPECT_EQ(said, "skyframe: " + (records_ / "records.ini").string() +
                                ": line 20001: not a 'key = value' line; moved aside to " +
                                (records_ / aside[0]).string() + ", the records start afresh\n");
        } else {
            EXPECT_EQ(aside.size(), 0u);
            EXPECT_EQ(said, "");
        }
    }
}

// One keep is all or nothing: when the records cannot be written (here records.ini is a link
// into a folder that is not there), no replay of the keep takes the place of the one before,
// nothing of it is left behind, and the run ends with 2 after saying why. Once the new replay
// was kept beside the old records.
TEST_F(RecordRuns, AKeepWhoseRecordsCannotBeWrittenLeavesTheReplaysAsTheyWere) {
    ASSERT_EQ(sim(HUMAN1), 0) << error_;
    const std::string replay = contents(records_ / "replays/stage01.keys");
    fs::rename(records_ / "records.ini", dir_ / "kept.ini");
    fs::create_symlink(dir_ / "nowhere/records.ini", records_ / "records.ini");
    EXPECT_EQ(sim(PROOF1), 2);
    EXPECT_EQ(error_, "skyframe: cannot write " + (dir_ / "nowhere/records.ini").string() +
                          " (the target of " + (records_ / "records.ini").string() +
                          "): cannot make a new file in " + (dir_ / "nowhere/").string() +
                          ": No such file or directory\n");
    EXPECT_EQ(contents(records_ / "replays/stage01.keys"), replay);
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(records_))
        left.push_back(fs::relative(e.path(), records_).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"records.ini", "replays", "replays/stage01.keys"}));
}

// Every write that fails is said, each on its line: the game's last tick sets two bests, the
// last stage's and the game's (the records made slower for them), and neither replay can be
// written where a folder holds its name. Once only the last was said, and the run ended with 0.
TEST_F(RecordRuns, EveryFailedWriteOfATickIsSaid) {
    const std::string game =
        "--until game_clear --input '" + (DATA / "replays/full-game.keys").string() + "'";
    ASSERT_EQ(sim(game), 0) << error_;
    Records records;
    std::string error;
    ASSERT_TRUE(parse_records(contents(records_ / "records.ini"), &records, &error)) << error;
    StageSetRecords* set = records_set(&records, stage_set_hash(DATA.string()));
    set->stages[14].ticks = 99999;
    set->game.ticks = 999999;
    write("records/records.ini", format_records(records));
    std::vector<std::string> want;
    for (const char* name : {".stage15.keys.pending", ".game.keys.pending"}) {
        const fs::path pending = records_ / "replays" / name;
        fs::create_directory(pending);
        want.push_back("skyframe: cannot write " + pending.string() +
                       ": not a regular file; it is left as it is");
    }
    EXPECT_EQ(sim(game), 2);
    EXPECT_EQ(error_, want[0] + "\n" + want[1] + "\n");
}

// skyframe-sim --records with a file where the folder should be keeps nothing, and says so
// before the first tick with 2, as for any file it cannot write. Once it ran to the end with 0.
TEST_F(RecordRuns, RecordsThatCannotBeKeptEndTheRunWithTwo) {
    write("records", "a file");
    EXPECT_EQ(sim(PROOF1), 2);
    EXPECT_EQ(error_, "skyframe: " + records_.string() + ": not a folder; no record is kept\n");
    EXPECT_EQ(contents(records_), "a file");
}

// What a game that ended within a keep left is cleared at the next start: a replay written
// for the keep is put in place when the records hold its time, and removed when they do not;
// the fresh files it wrote and never renamed are removed; a file of the player's stays.
TEST_F(RecordRuns, WhatAGameEndedWithinAKeepLeftIsCleared) {
    ASSERT_EQ(sim(HUMAN1), 0) << error_;
    const std::string slow = contents(records_ / "replays/stage01.keys");
    const std::string slow_records = contents(records_ / "records.ini");
    const fs::path first = records_;
    records_ = dir_ / "fast";
    ASSERT_EQ(sim(PROOF1), 0) << error_;
    const std::string fast = contents(records_ / "replays/stage01.keys");
    const std::string fast_records = contents(records_ / "records.ini");
    records_ = first;
    struct Case {
        const char* what;
        const std::string& records;
        const std::string& replay_after;
    } cases[] = {
        {"the records were written", fast_records, fast},
        {"they were not", slow_records, slow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("records/records.ini", c.records);
        write("records/replays/stage01.keys", slow);
        write("records/replays/.stage01.keys.pending", fast);
        write("records/.records.ini.Ab12Cd", "half a file");
        write("records/replays/.stage01.keys.pending.x1Y2z3", "half a replay");
        write("records/.notes", "mine");
        ASSERT_EQ(sim("--ticks 1"), 0) << error_;
        EXPECT_EQ(contents(records_ / "replays/stage01.keys"), c.replay_after);
        std::vector<std::string> left;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(records_))
            left.push_back(fs::relative(e.path(), records_).string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{".notes", "records.ini", "replays",
                                                  "replays/stage01.keys"}));
    }
}

// The timer is drawn over the stage from its READY on: never over the intro's white card, nor
// over the title's last frame as a game starts. A tick's frame is drawn by the state the root
// held before it, the state the trace gave for the tick before.
TEST_F(RecordRuns, TheTimerStaysOffTheIntroCard) {
    const std::string run =
        "--start-stage 1 --ticks 170 --input '" + (DATA / "replays/stage01.keys").string() + "'";
    ASSERT_EQ(sim(run + " --timer --frames timer --trace trace.jsonl"), 0) << error_;
    ASSERT_EQ(sim(run + " --frames plain"), 0) << error_;
    std::istringstream trace(contents(dir_ / "trace.jsonl"));
    std::string line, before = "<none>";
    std::vector<std::string> timed; // the states whose frames had the timer
    for (int tick = 1; std::getline(trace, line); ++tick) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", tick);
        const std::string timer = contents(dir_.string() + "/timer" + name);
        ASSERT_FALSE(timer.empty()) << name;
        if (timer != contents(dir_.string() + "/plain" + name) &&
            (timed.empty() || timed.back() != before))
            timed.push_back(before);
        before = field(line, "state");
    }
    EXPECT_EQ(timed, (std::vector<std::string>{"\"ready_countdown\"", "\"play_watch\""}));
}

} // namespace
