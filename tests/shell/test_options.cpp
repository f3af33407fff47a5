// The game's command line and the settings file kept between runs.
#include "records/records_store.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the game's command-line parser and the reading, writing and placing of its settings file.
// The GameOptions tests pass argument lists through parse, which builds an argv from them as main
// would get it, and compare the options, result and error line that come back. The Settings tests
// work in a scratch folder: a text is written, read into PlatformPreferences, often written out
// again, and the resulting bytes or error line compared. Some of them change HOME and the XDG
// variables, which belong to the whole process, so the fixture saves these before each test and
// restores them after it.
GameParse parse(std::vector<std::string> args, GameOptions* options, std::string* error) {
    std::vector<char*> argv;
    static std::string program = "skyframe";
    argv.push_back(program.data());
    for (std::string& a : args)
        argv.push_back(a.data());
    return parse_game_options((int)argv.size(), argv.data(), options, error);
}

TEST(GameOptions, EachOptionAndItsValues) {
    // Here -1 is what the parser must leave where the command line says nothing, so that it
    // differs from a real 0: "--volume 0" gives 0 and no --volume gives -1. The last two fields
    // have defaults, so a row names a stages folder or a pack only when it is about one.
    struct Case {
        std::vector<std::string> args;
        int full_screen, volume;
        bool mute;
        const char* data_dir;
        const char* stages_dir = "";
        int pack = -1;
    };
    // Both spellings of a value are covered, "--volume 100" as two arguments and "--volume=35" as
    // one. A value may hold a space, since the shell has already split the line: "some dir"
    // arrives as one argument.
    const Case cases[] = {
        {{}, -1, -1, false, ""},
        {{"--window"}, 0, -1, false, ""},
        {{"--fullscreen"}, 1, -1, false, ""},
        {{"--window", "--fullscreen"}, 1, -1, false, ""}, // the last one counts
        {{"--mute"}, -1, -1, true, ""},
        {{"--volume", "0"}, -1, 0, false, ""},
        {{"--volume", "100"}, -1, 100, false, ""},
        {{"--volume=35"}, -1, 35, false, ""},
        {{"--data", "some dir", "--mute"}, -1, -1, true, "some dir"},
        {{"--data=/x/y"}, -1, -1, false, "/x/y"},
        {{"--stages", "my stages", "--data", "d"}, -1, -1, false, "d", "my stages"},
        {{"--stages=pack"}, -1, -1, false, "", "pack"},
        {{"--pack", "expert"}, -1, -1, false, "", "", SET_EXPERT},
        {{"--pack=classic", "--data", "d"}, -1, -1, false, "d", "", SET_CLASSIC},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a value left by the row before cannot pass for one that
        // was parsed.
        GameOptions o;
        std::string error;
        // An assertion that ends the test, not just a check: after a refused line the fields below
        // would say nothing useful.
        ASSERT_EQ(parse(c.args, &o, &error), GAME_PARSE_RUN) << error;
        EXPECT_EQ(o.full_screen, c.full_screen);
        EXPECT_EQ(o.volume, c.volume);
        EXPECT_EQ(o.mute, c.mute);
        EXPECT_EQ(o.data_dir, c.data_dir);
        EXPECT_EQ(o.stages_dir, c.stages_dir);
        EXPECT_EQ(o.pack, c.pack);
    }
}

TEST(GameOptions, HelpVersionAndWhatIsRefused) {
    // error holds the start of the expected line, not necessarily all of it; see the comparison in
    // the loop.
    struct Case {
        std::vector<std::string> args;
        GameParse result;
        const char* error;
    };
    // A value left out and a value that is there but wrong get different lines: "--data" needs a
    // value, "--data=" needs a folder. An argument after an option that takes a value is that
    // value even with a dash in front, so "--volume -1" fails on its range and not as an unknown
    // option. Numbers must be in their plain form: 0100 and 0012 are refused although they would
    // count as 100 and 12.
    const Case cases[] = {
        {{"--help"}, GAME_PARSE_HELP, ""},
        {{"-h"}, GAME_PARSE_HELP, ""},
        {{"--version"}, GAME_PARSE_VERSION, ""},
        {{"--mute", "--help"}, GAME_PARSE_HELP, ""},
        {{"--volume"}, GAME_PARSE_ERROR, "--volume needs a value"},
        {{"--volume", "101"}, GAME_PARSE_ERROR, "--volume takes a whole number from 0 to 100"},
        {{"--volume", "-1"}, GAME_PARSE_ERROR, "--volume takes a whole number from 0 to 100"},
        {{"--volume", "5x"}, GAME_PARSE_ERROR, "--volume takes a whole number from 0 to 100"},
        {{"--volume", ""}, GAME_PARSE_ERROR, "--volume takes a whole number from 0 to 100"},
        {{"--volume", "0100"}, GAME_PARSE_ERROR, "--volume takes a whole number from 0 to 100"},
        {{"--data"}, GAME_PARSE_ERROR, "--data needs a value"},
        {{"--data="}, GAME_PARSE_ERROR, "--data needs a folder"},
        {{"--stages"}, GAME_PARSE_ERROR, "--stages needs a value"},
        {{"--stages="}, GAME_PARSE_ERROR, "--stages needs a folder"},
        {{"--mute=yes"}, GAME_PARSE_ERROR, "--mute takes no value"},
        {{"--gravity", "2"}, GAME_PARSE_ERROR, "unknown option --gravity"},
        {{"--speed", "75"}, GAME_PARSE_ERROR, "--speed takes 100, 90, 80, 70, 60 or 50, not '75'"},
        {{"--speed", "070"}, GAME_PARSE_ERROR, "--speed takes 100, 90, 80, 70, 60 or 50"},
        {{"--speed", "40"}, GAME_PARSE_ERROR, "--speed takes 100, 90, 80, 70, 60 or 50"},
        {{"--palette", "Safe"},
         GAME_PARSE_ERROR,
         "--palette takes design, contrast or safe, not 'Safe'"},
        {{"--palette"}, GAME_PARSE_ERROR, "--palette needs a value"},
        {{"-w"}, GAME_PARSE_ERROR, "unknown option -w"},
        {{"stage01.std"}, GAME_PARSE_ERROR, "unexpected argument stage01.std"},
        {{"--stage", "0"}, GAME_PARSE_ERROR, "--stage takes a stage from 1 to 15, not '0'"},
        {{"--stage", "16"}, GAME_PARSE_ERROR, "--stage takes a stage from 1 to 15, not '16'"},
        {{"--stage", "3x"}, GAME_PARSE_ERROR, "--stage takes a stage from 1 to 15, not '3x'"},
        {{"--stage", "0012"}, GAME_PARSE_ERROR, "--stage takes a stage from 1 to 15, not '0012'"},
        {{"--any"}, GAME_PARSE_ERROR, "--any goes with --stage N"},
        {{"--replay", "a.keys", "--stage", "2"}, GAME_PARSE_ERROR, "--replay plays the stages"},
        {{"--replay="}, GAME_PARSE_ERROR, "--replay needs a file"},
        // What it echoes is quoted, with what a terminal would act on escaped.
        {{"--scale", "x\x1b]0;y\a"},
         GAME_PARSE_ERROR,
         "--scale takes sharp or integer, not 'x\\x1b]0;y\\x07'"},
        {{"--pack", "hard"}, GAME_PARSE_ERROR, "--pack takes classic or expert, not 'hard'"},
        {{"--pack"}, GAME_PARSE_ERROR, "--pack needs a value"},
        {{"--pack", "expert", "--stages", "mine"},
         GAME_PARSE_ERROR,
         "--pack and --stages each name the stages to play; give one"},
    };
    for (const Case& c : cases) {
        GameOptions o;
        std::string error;
        // The first argument labels a failure, so each row needs at least one; an empty list would
        // be indexed out of bounds here.
        EXPECT_EQ(parse(c.args, &o, &error), c.result) << c.args[0];
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test. The rows for speeds 070 and 40 use that and stop after the list of speeds, while
        // the row for 75 spells out the rest of the line too.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Practice and replay are parsed in turn into the same options, which also shows that a parse
// starts from the defaults.
TEST(GameOptions, RecordsReplaysPracticeAndTheTimer) {
    GameOptions o;
    std::string error;
    ASSERT_EQ(parse({"--stage=12", "--any", "--timer"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.stage, 12);
    EXPECT_TRUE(o.any && o.timer && !o.records);
    ASSERT_EQ(parse({"--replay", "best.keys", "--records"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.replay, "best.keys");
    EXPECT_TRUE(o.records);
    // The first parse left 12 here. The second line has no --stage, so 0 proves that the old value
    // was reset and not carried over.
    EXPECT_EQ(o.stage, 0);
}

TEST(GameOptions, SpeedInStepsOfTen) {
    GameOptions o;
    std::string error;
    EXPECT_EQ(o.speed, 0); // as the settings say
    // The same steps as the error line for --speed lists. 100 is a value of its own here,
    // different from the 0 that stands for no option given.
    for (int speed : {100, 90, 80, 70, 60, 50}) {
        const std::string value = std::to_string(speed);
        ASSERT_EQ(parse({"--speed", value.c_str()}, &o, &error), GAME_PARSE_RUN) << error;
        EXPECT_EQ(o.speed, speed);
    }
    ASSERT_EQ(parse({"--speed=60"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.speed, 60);
}

TEST(GameOptions, EachPaletteByItsName) {
    GameOptions o;
    std::string error;
    EXPECT_EQ(o.palette, -1); // as the settings say
    // The loop ties the order of PALETTE_NAMES to the palette numbers: the name at index p must
    // parse to p. A name added or moved in one place only fails here.
    for (int p = 0; p < PRESENTED_PALETTES; ++p) {
        ASSERT_EQ(parse({"--palette", PALETTE_NAMES[p]}, &o, &error), GAME_PARSE_RUN) << error;
        EXPECT_EQ(o.palette, p);
    }
}

// The hub's options in both spellings and in either order, then the combinations that are refused.
TEST(GameOptions, TheHub) {
    GameOptions o;
    std::string error;
    ASSERT_EQ(parse({"--hub", "https://hub.example.org/sky", "--hub-play", "0123abcd"}, &o, &error),
              GAME_PARSE_RUN)
        << error;
    EXPECT_EQ(o.hub, "https://hub.example.org/sky");
    EXPECT_EQ(o.hub_play, "0123abcd"); // its form is checked once the hub is asked
    ASSERT_EQ(parse({"--hub-stages", "--hub=http://127.0.0.1:8080"}, &o, &error), GAME_PARSE_RUN);
    EXPECT_TRUE(o.hub_stages);
    // Only the first list spells out its type: the loop takes its element type from that one, and
    // the other braces are converted to it. In the last two rows the "x" is not what is refused,
    // as the play's form is not looked at yet; it is naming a hub play together with a stages
    // folder or a stage.
    for (const std::vector<std::string>& refused : {std::vector<std::string>{"--hub"},
                                                    {"--hub="},
                                                    {"--hub-stages=yes"},
                                                    {"--hub-play", "x", "--stages", "pack"},
                                                    {"--hub-play", "x", "--stage", "2"}}) {
        EXPECT_EQ(parse(refused, &o, &error), GAME_PARSE_ERROR) << refused[0];
        // Just that something is said; the wording of these lines is not fixed by this test.
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameOptions, ScaleRenderAndKeys) {
    GameOptions o;
    std::string error;
    // -1 again means not given, so the caller can tell an absent option from the first value of
    // the enumeration.
    EXPECT_EQ(o.scale, -1);
    EXPECT_EQ(o.render, -1);
    ASSERT_EQ(parse({"--render", "cpu"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.render, RENDER_CPU);
    ASSERT_EQ(parse({"--render=gpu"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.render, RENDER_GPU);
    EXPECT_EQ(parse({"--render", "fast"}, &o, &error), GAME_PARSE_ERROR);
    // Compared whole, unlike the table of refusals above, so the quoted value at the end is
    // checked as well.
    EXPECT_EQ(error, "--render takes auto, gpu or cpu, not 'fast'");
    ASSERT_EQ(parse({"--scale", "integer"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.scale, SCALE_INTEGER);
    ASSERT_EQ(parse({"--scale=sharp"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.scale, SCALE_SHARP);
    EXPECT_EQ(parse({"--scale", "smooth"}, &o, &error), GAME_PARSE_ERROR);
    EXPECT_EQ(error, "--scale takes sharp or integer, not 'smooth'");
    EXPECT_EQ(parse({"--scale"}, &o, &error), GAME_PARSE_ERROR);
    // --keys has a result of its own, as --help and --version have, and an ordinary option before
    // it does not turn the line back into a normal run.
    EXPECT_EQ(parse({"--window", "--keys"}, &o, &error), GAME_PARSE_KEYS);
}

// A scratch home for the settings file; the environment is put back afterwards.
class Settings : public ::testing::Test {
  protected:
    // Saves only; a test that needs other values sets them itself.
    void SetUp() override {
        save("HOME", &home_);
        save("XDG_CONFIG_HOME", &xdg_);
        save("XDG_DATA_HOME", &xdg_data_);
    }
    // GoogleTest calls this also after a failed ASSERT in the test body, so a test that stops
    // halfway does not leave its HOME to the next one.
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", xdg_);
        restore("XDG_DATA_HOME", xdg_data_);
    }
    // The same settings.ini on each call, emptied first: a second call within a test replaces the
    // first text. The temporary stream is closed at the end of its statement, so the text is on
    // disk before the path is returned. The string's own length counts, so a zero byte in the text
    // is written like any other.
    std::string file(const std::string& text) {
        const std::string path = (dir_ / "settings.ini").string();
        std::ofstream(path) << text;
        return path;
    }
    // A file that cannot be opened comes back as an empty string. A test that a key is absent
    // would then pass for the wrong reason, which is why the tests here assert that the write
    // succeeded before they look.
    static std::string contents(const std::string& path) {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }
    // Must stay above dir_: members are initialised in the order they are declared, and dir_ is
    // taken from this one.
    ScratchData scratch_{"settings"};
    const fs::path& dir_ = scratch_.dir();

  private:
    // Puts an "=" before the value, so a variable that is set to nothing stays distinct from one
    // that is not set. HOME=/root is kept as "=/root"; an unset HOME is kept as an empty string.
    static void save(const char* name, std::string* value) {
        const char* v = std::getenv(name);
        *value = v ? std::string("=") + v : "";
    }
    // The reverse of save: empty means the variable was not set and is removed again, otherwise
    // the value starts one character in, behind the "=".
    static void restore(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str() + 1, 1);
    }
    std::string home_, xdg_, xdg_data_;
};

// The XDG rules: a base folder that is not an absolute path is ignored, and says so; without
// a home the settings are not kept, and that is said too. A relative path would otherwise be
// taken inside the data folder the game changes into.
TEST_F(Settings, LivesUnderTheXdgConfigFolderElseUnderHome) {
    // One environment and what must come of it. An absolute XDG folder is enough without a HOME.
    // With "/home/player" and "cfg" the path falls back to the one under HOME and the note says
    // why. When both are relative there is no path left, and the one note names both causes in
    // turn.
    struct Case {
        const char* home; // null: unset
        const char* xdg;
        const char* path;
        const char* note;
    } cases[] = {
        {"/home/player", "/cfg", "/cfg/skyframe/settings.ini", ""},
        {nullptr, "/cfg", "/cfg/skyframe/settings.ini", ""},
        {"/home/player", "", "/home/player/.config/skyframe/settings.ini", ""},
        {"/home/player", nullptr, "/home/player/.config/skyframe/settings.ini", ""},
        {"/home/player", "cfg", "/home/player/.config/skyframe/settings.ini",
         "XDG_CONFIG_HOME 'cfg' is not an absolute path; it is ignored"},
        {nullptr, nullptr, "", "HOME is not set; the settings are neither read nor kept"},
        {"", nullptr, "", "HOME is not set; the settings are neither read nor kept"},
        {"home/player", nullptr, "",
         "HOME 'home/player' is not an absolute path; the settings are neither read nor kept"},
        {"home", "cfg\x1b]0;x\a", "",
         "XDG_CONFIG_HOME 'cfg\\x1b]0;x\\x07' is not an absolute path; HOME 'home' is not an "
         "absolute path; the settings are neither read nor kept"},
    };
    for (const Case& c : cases) {
        // Null has to be spelled out here, since a std::string cannot be made from a null pointer.
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + (c.xdg ? c.xdg : "(unset)"));
        // Both variables are set or removed for each row, so nothing of the row before, or of the
        // machine's own environment, decides the result. Null goes to unsetenv because setenv
        // needs a real string.
        for (auto [name, value] : {std::pair{"HOME", c.home}, {"XDG_CONFIG_HOME", c.xdg}})
            value ? setenv(name, value, 1) : unsetenv(name);
        std::string note;
        EXPECT_EQ(settings_path(&note), c.path);
        EXPECT_EQ(note, c.note);
    }
}

// The records follow the same rules from XDG_DATA_HOME. A relative HOME once put them inside
// the data folder the game had changed into, and a relative XDG_DATA_HOME was passed over
// without a word.
TEST_F(Settings, TheRecordsFollowTheSameRules) {
    // As the table for the settings, but the result is a folder and not a file, and the fallback
    // under HOME is .local/share.
    struct Case {
        const char* home; // null: unset
        const char* xdg;
        const char* dir;
        const char* note;
    } cases[] = {
        {"/home/player", "/data", "/data/skyframe", ""},
        {"/home/player", nullptr, "/home/player/.local/share/skyframe", ""},
        {"/home/player", "data", "/home/player/.local/share/skyframe",
         "XDG_DATA_HOME 'data' is not an absolute path; it is ignored"},
        {"relative", nullptr, "",
         "HOME 'relative' is not an absolute path; the records are neither read nor kept"},
        {nullptr, nullptr, "", "HOME is not set; the records are neither read nor kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + (c.xdg ? c.xdg : "(unset)"));
        for (auto [name, value] : {std::pair{"HOME", c.home}, {"XDG_DATA_HOME", c.xdg}})
            value ? setenv(name, value, 1) : unsetenv(name);
        // Filled beforehand on purpose: the exact comparison below fails if default_records_dir
        // adds to the old text, or leaves it standing when it has nothing to say.
        std::string note = "left from before";
        EXPECT_EQ(default_records_dir(&note), c.dir);
        EXPECT_EQ(note, c.note);
    }
}

TEST_F(Settings, WrittenAndReadBack) {
    // Neither "new" nor "skyframe" exists yet, so write_settings has to make the folders on the
    // way to the file.
    const std::string path = (dir_ / "new/skyframe/settings.ini").string();
    PlatformPreferences written;
    // Full screen, mute, volume, timer and stages are set away from what a default file says. A
    // field lost in writing or in reading would come back as its default and be noticed.
    written.full_screen = false;
    written.muted = true;
    written.volume = 35;
    written.timer = true;
    written.ghost = "solver";
    written.show_keys = true;
    written.expert_stages = true;
    std::string error;
    ASSERT_TRUE(write_settings(path, written, &error)) << error;
    PlatformPreferences read;
    ASSERT_EQ(read_settings(path, &read, &error), SETTINGS_READ) << error;
    EXPECT_FALSE(read.full_screen);
    EXPECT_TRUE(read.muted);
    EXPECT_EQ(read.volume, 35);
    EXPECT_TRUE(read.timer);
    EXPECT_EQ(read.ghost, "solver");
    EXPECT_TRUE(read.show_keys);
    EXPECT_TRUE(read.expert_stages);
    // Looks at the text too, because a key misnamed alike in the writer and the reader would still
    // survive the round trip. The newlines on both sides make it match a whole line; the file's
    // opening comment line guarantees the one in front.
    EXPECT_NE(contents(path).find("\nstages = expert\n"), std::string::npos) << contents(path);
}

// The scaling, who does it and the keys as written are read back as they were; keys not named
// stay out.
TEST_F(Settings, ScaleRenderAndKeysWrittenAndReadBack) {
    PlatformPreferences p;
    std::string error;
    ASSERT_EQ(read_settings(file("scale = integer\nrender = cpu\nkeys.fire = Space, Z\n"
                                 "keys.mute=Zed\n"),
                            &p, &error),
              SETTINGS_READ)
        << error;
    EXPECT_EQ(p.scale, SCALE_INTEGER);
    EXPECT_EQ(p.render, RENDER_CPU);
    EXPECT_EQ(p.keys[ACTION_FIRE], "Space, Z");
    // Unlike a wrong scale or render, a key name nobody knows does not make the file broken at
    // this level.
    EXPECT_EQ(p.keys[ACTION_MUTE], "Zed"); // the game says what it makes of it, and keeps it
    EXPECT_EQ(p.keys[ACTION_UP], "");
    // A second name, since file() has already used settings.ini for the text that was read.
    const std::string path = (dir_ / "again.ini").string();
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    // The whole file, so the order of the lines is fixed as well. "keys.mute=Zed" comes out with
    // spaces around the sign, and the actions without keys, such as up, get no line.
    EXPECT_EQ(contents(path), "# skyframe's settings, written when the game closes\n"
                              "fullscreen = true\nmute = false\nvolume = 100\n"
                              "scale = integer\nrender = cpu\ntimer = false\nstages = classic\n"
                              "keys.fire = Space, Z\nkeys.mute = Zed\n");
    PlatformPreferences back;
    ASSERT_EQ(read_settings(path, &back, &error), SETTINGS_READ) << error;
    EXPECT_EQ(back.scale, SCALE_INTEGER);
    EXPECT_EQ(back.render, RENDER_CPU);
    EXPECT_EQ(back.keys[ACTION_FIRE], "Space, Z");
}

// A slowed game is kept; full speed writes no line, so a file of before reads the same.
TEST_F(Settings, SpeedAndAimWrittenOnlyWhenSet) {
    PlatformPreferences p;
    std::string error;
    ASSERT_EQ(read_settings(file("speed = 70\n"), &p, &error), SETTINGS_READ) << error;
    EXPECT_EQ(p.speed, 70);
    const std::string path = (dir_ / "again.ini").string();
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    EXPECT_NE(contents(path).find("\nspeed = 70\n"), std::string::npos);
    PlatformPreferences back;
    ASSERT_EQ(read_settings(path, &back, &error), SETTINGS_READ) << error;
    EXPECT_EQ(back.speed, 70);
    // Written over the file that still has its speed line, so the check below also shows that the
    // old text does not survive a write.
    back.speed = 100;
    ASSERT_TRUE(write_settings(path, back, &error)) << error;
    EXPECT_EQ(contents(path).find("speed"), std::string::npos);
    // The aim line likewise: a line only when on.
    ASSERT_EQ(read_settings(file("aim = on\n"), &p, &error), SETTINGS_READ) << error;
    EXPECT_TRUE(p.aim);
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    EXPECT_NE(contents(path).find("\naim = on\n"), std::string::npos);
    EXPECT_EQ(read_settings(file("aim = sideways\n"), &p, &error), SETTINGS_BROKEN);
    // The palette likewise: a line only when it is not the design's.
    ASSERT_EQ(read_settings(file("palette = safe\n"), &p, &error), SETTINGS_READ) << error;
    EXPECT_EQ(p.palette, PALETTE_SAFE);
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    EXPECT_NE(contents(path).find("\npalette = safe\n"), std::string::npos);
    p.palette = PALETTE_DESIGN;
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    EXPECT_EQ(contents(path).find("palette"), std::string::npos);
    // And toggle fire: hold is the default, anything else is refused.
    ASSERT_EQ(read_settings(file("fire = toggle\n"), &p, &error), SETTINGS_READ) << error;
    EXPECT_TRUE(p.fire_toggle);
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    EXPECT_NE(contents(path).find("\nfire = toggle\n"), std::string::npos);
    ASSERT_EQ(read_settings(file("fire = hold\n"), &p, &error), SETTINGS_READ) << error;
    // p still had toggle fire on from the read before, so false shows that the hold line was acted
    // on and is not just the default.
    EXPECT_FALSE(p.fire_toggle);
    EXPECT_EQ(read_settings(file("fire = tap\n"), &p, &error), SETTINGS_BROKEN);
    EXPECT_EQ(error, (dir_ / "settings.ini").string() + ": line 1: 'tap' is not a value for fire");
}

// The hub and the player's name on it are kept as written; an empty one is no hub.
TEST_F(Settings, TheHubWrittenAndReadBack) {
    PlatformPreferences p;
    std::string error;
    ASSERT_EQ(read_settings(file("hub = http://127.0.0.1:8080\nhub_name = Ada L.\n"), &p, &error),
              SETTINGS_READ)
        << error;
    EXPECT_EQ(p.hub, "http://127.0.0.1:8080");
    EXPECT_EQ(p.hub_name, "Ada L.");
    const std::string path = (dir_ / "hub.ini").string();
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    PlatformPreferences back;
    ASSERT_EQ(read_settings(path, &back, &error), SETTINGS_READ) << error;
    EXPECT_EQ(back.hub, p.hub);
    EXPECT_EQ(back.hub_name, p.hub_name);
    // back still holds the hub from the read above, so this tells a line that clears the value
    // from one that is skipped.
    ASSERT_EQ(read_settings(file("hub =\n"), &back, &error), SETTINGS_READ) << error;
    EXPECT_EQ(back.hub, "");
    ASSERT_TRUE(write_settings(path, PlatformPreferences{}, &error)) << error;
    // The search for "hub" covers hub_name as well, so neither line may be there.
    EXPECT_EQ(contents(path).find("hub"), std::string::npos) << "off by default";
}

TEST_F(Settings, AMissingFileChangesNothing) {
    PlatformPreferences p;
    // Not the default of 100, so that a reader which resets the preferences when there is no file
    // would be caught.
    p.volume = 60;
    std::string error;
    EXPECT_EQ(read_settings((dir_ / "none.ini").string(), &p, &error), SETTINGS_READ);
    EXPECT_EQ(p.volume, 60);
    EXPECT_TRUE(p.full_screen);
}

// Blank lines, comments, spaces and any order; the keys left out keep their values.
TEST_F(Settings, ReadsWhatAPersonMightWrite) {
    PlatformPreferences p;
    std::string error;
    ASSERT_EQ(read_settings(file("# mine\n\n  volume=7  \r\n; old\nfullscreen = no\n"), &p, &error),
              SETTINGS_READ)
        << error;
    EXPECT_EQ(p.volume, 7);
    EXPECT_FALSE(p.full_screen);
    EXPECT_FALSE(p.muted);
}

// A broken file is ignored whole, with one line naming the file and the line. What it echoes
// is quoted, with what a terminal would act on escaped, and cut short.
TEST_F(Settings, ABrokenFileIsIgnoredWhole) {
    // A std::string and not a char pointer, for the row with a zero byte: its literal is given the
    // length 12, as it would otherwise end after "mute = o".
    struct Case {
        std::string text;
        std::string why;
    };
    const Case cases[] = {
        {"mute = true\nvolume = 250\n", "line 2: '250' is not a value for volume"},
        {"mute = true\nvolume = -3\n", "line 2: '-3' is not a value for volume"},
        {"mute = maybe\n", "line 1: 'maybe' is not a value for mute"},
        {"mute = true\ngravity = 2\n", "line 2: unknown key 'gravity'"},
        {"speed = 75\n", "line 1: '75' is not a value for speed"},
        {"palette = bright\n", "line 1: 'bright' is not a value for palette"},
        {"mute = true\nscale = smooth\n", "line 2: 'smooth' is not a value for scale"},
        {"mute = true\nghost = on\n", "line 2: 'on' is not a value for ghost"},
        {"mute = true\nrender = opengl\n", "line 2: 'opengl' is not a value for render"},
        {"mute = true\nstages = hard\n", "line 2: 'hard' is not a value for stages"},
        {"mute = true\nkeys.fire =\n", "line 2: '' is not a value for keys.fire"},
        {"mute = true\nkeys.jump = X\n", "line 2: unknown key 'keys.jump'"},
        {"mute = true\nkeys. = X\n", "line 2: unknown key 'keys.'"},
        {"mute = true\n[skyframe]\n", "line 2: not a 'key = value' line"},
        {"\x89PNG\r\n\x1a\n", "line 1: not a 'key = value' line"},
        {std::string("mute = o\0ff\n", 12), "line 1: 'o\\0ff' is not a value for mute"},
        {"\x1b]0;owned\a = 1\n", "line 1: unknown key '\\x1b]0;owned\\x07'"},
        {"it's = 1\n", "line 1: unknown key 'it\\'s'"},
        {"mute = \xc3\xa9t\xc3\n", "line 1: '\xc3\xa9t\\xc3' is not a value for mute"},
        // U+009B, the one-character CSI of some terminals, is a control even in UTF-8.
        {"mute = \xc2\x9b"
         "31m\n",
         "line 1: '\\xc2\\x9b31m' is not a value for mute"},
        {std::string(5000, 'k') + " = 1\n",
         "line 1: unknown key '" + std::string(200, 'k') + "'... (5000 bytes in all)"},
        {std::string(70000, '#'), "is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PlatformPreferences p;
        std::string error;
        const std::string path = file(c.text);
        EXPECT_EQ(read_settings(path, &p, &error), SETTINGS_BROKEN);
        EXPECT_EQ(error, path + ": " + c.why);
        EXPECT_FALSE(p.muted);
        EXPECT_EQ(p.volume, 100);
    }
}

// A folder or a FIFO in the file's place is neither read (a FIFO would wait for a writer for
// ever) nor replaced on exit.
TEST_F(Settings, WhatIsNoRegularFileIsLeftAlone) {
    fs::create_directories(dir_ / "folder.ini");
    ASSERT_EQ(mkfifo((dir_ / "fifo.ini").c_str(), 0644), 0);
    // A relative target is looked up from the link's own folder, so this leads to the FIFO beside
    // it.
    fs::create_symlink("fifo.ini", dir_ / "link.ini");
    for (const char* name : {"folder.ini", "fifo.ini", "link.ini"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir_ / name).string();
        PlatformPreferences p;
        std::string error;
        EXPECT_EQ(read_settings(path, &p, &error), SETTINGS_NOT_A_FILE);
        EXPECT_EQ(error, path + ": not a regular file; the settings are neither read nor kept");
        EXPECT_EQ(p.volume, 100);
        EXPECT_FALSE(write_settings(path, p, &error));
    }
    // After the writes were refused, the FIFO and the link must still be what they were: a write
    // by renaming a new file into place would have replaced them without opening them.
    EXPECT_EQ(fs::status(dir_ / "fifo.ini").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
}

// A file that could not be read back is replaced whole on exit.
TEST_F(Settings, WritingReplacesABrokenFile) {
    const std::string path = file("volume = loud\n");
    std::string error;
    ASSERT_TRUE(write_settings(path, PlatformPreferences{}, &error)) << error;
    // The lines a default file consists of, compared whole: nothing of "loud" is left, and keys
    // such as speed, palette, fire and hub are not written while at their defaults.
    EXPECT_EQ(contents(path), "# skyframe's settings, written when the game closes\n"
                              "fullscreen = true\nmute = false\nvolume = 100\n"
                              "scale = sharp\nrender = auto\ntimer = false\nstages = classic\n");
}

// The failure named is the one that happened: the folder that could not be made, not the
// file that then could not be written in it.
TEST_F(Settings, AFolderThatCannotBeMadeIsSaid) {
    const std::string plain = file("x");
    std::string error;
    // settings.ini is a plain file here and the path goes on below it, so the first folder that
    // would have to be made is the file itself, and that is the name the error must give.
    EXPECT_FALSE(write_settings(plain + "/skyframe/settings.ini", PlatformPreferences{}, &error));
    EXPECT_EQ(error, "cannot make the folder " + plain + ": a file of that name is in the way");
}

// A read-only file system is named as the cause, not the missing folder that follows from it.
// It needs a mount namespace of its own (root, or a system that allows unshare); elsewhere the
// test is skipped.
TEST_F(Settings, AReadOnlyFileSystemIsTheCauseSaid) {
    const fs::path mounted = dir_ / "ro";
    fs::create_directories(mounted);
    const std::string path = (mounted / "cfg/skyframe/settings.ini").string();
    // Names cfg, the first folder that is not there, and not cfg/skyframe, which fails only as a
    // result.
    const std::string want =
        "cannot make the folder " + (mounted / "cfg").string() + ": Read-only file system";
    // A child process, so that the new mount namespace and the mount in it end with the child and
    // the test program keeps its own view of the file system.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: first a namespace of its own, then every mount in it made private, so
        // that the last step, an empty read-only tmpfs, does not spread back to the system. If one
        // of them is refused, 77 tells the parent to skip.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
            mount("none", mounted.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
            _exit(77);
        std::string error;
        const bool written = write_settings(path, PlatformPreferences{}, &error);
        // The result travels as the exit status, because a failed check in the child would be
        // recorded only in its copy of the test program. _exit leaves without running that copy's
        // destructors and exit handlers.
        _exit(!written && error == want ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself; one killed by a signal
    // fails here and is not taken for a skip.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the line was not: " << want;
}

// A dotfile manager's link stays and the file it names gets the settings; a link planted where
// the old game put its temporary file leads nowhere.
TEST_F(Settings, ALinkKeepsPointingAtTheSettings) {
    fs::create_directories(dir_ / "dotfiles");
    const std::string target = (dir_ / "dotfiles/settings.ini").string();
    // 5 to begin with, so the 40 read at the end can only come from the new write.
    std::ofstream(target) << "volume = 5\n";
    std::ofstream(dir_ / "victim") << "precious\n";
    const std::string path = (dir_ / "settings.ini").string();
    fs::create_symlink("dotfiles/settings.ini", path);
    // Opening this name for writing would follow the link and empty the file called victim, so the
    // writer has to put its temporary file elsewhere or refuse to follow links.
    fs::create_symlink("victim", path + ".new");
    PlatformPreferences p;
    p.volume = 40;
    std::string error;
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    // Renaming a new file onto the path itself would put a plain file where the link was. As the
    // link is still there, the 40 read through it below is in the dotfiles folder.
    EXPECT_TRUE(fs::is_symlink(path));
    PlatformPreferences read;
    ASSERT_EQ(read_settings(path, &read, &error), SETTINGS_READ) << error;
    EXPECT_EQ(read.volume, 40);
    EXPECT_EQ(contents((dir_ / "victim").string()), "precious\n");
}

} // namespace
