// The game's command line and the settings file kept between runs.
#include "shell/options.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Takes args by value because argv points straight into its strings, which must be writable and
// live until parse_game_options returns. The program's name goes first, as in main, so {"--mute"}
// is passed with a count of 2.
GameParse parse(std::vector<std::string> args, GameOptions* options, std::string* error) {
    std::vector<char*> argv;
    static std::string program = "skyframe";
    argv.push_back(program.data());
    for (std::string& a : args)
        argv.push_back(a.data());
    return parse_game_options((int)argv.size(), argv.data(), options, error);
}

TEST(GameOptions, EachOptionAndItsValues) {
    struct Case {
        std::vector<std::string> args;
        // -1 is what a field holds when its option was not given. That keeps 0 free as a real
        // value: --window gives full_screen 0 and "--volume 0" gives volume 0.
        int full_screen, volume;
        bool mute;
        const char* data_dir;
        // The default lets the rows without --stages leave this field out.
        const char* stages_dir = "";
    };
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
    };
    for (const Case& c : cases) {
        // A fresh GameOptions for each row, so a value set by one row cannot make the next one
        // pass.
        GameOptions o;
        std::string error;
        ASSERT_EQ(parse(c.args, &o, &error), GAME_PARSE_RUN) << error;
        EXPECT_EQ(o.full_screen, c.full_screen);
        EXPECT_EQ(o.volume, c.volume);
        EXPECT_EQ(o.mute, c.mute);
        EXPECT_EQ(o.data_dir, c.data_dir);
        EXPECT_EQ(o.stages_dir, c.stages_dir);
    }
}

TEST(GameOptions, HelpVersionAndWhatIsRefused) {
    struct Case {
        std::vector<std::string> args;
        GameParse result;
        // Only the beginning of the message, so a row need not spell out what may follow it.
        const char* error;
    };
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
        {{"--speed", "2"}, GAME_PARSE_ERROR, "unknown option --speed"},
        {{"-w"}, GAME_PARSE_ERROR, "unknown option -w"},
        {{"stage01.std"}, GAME_PARSE_ERROR, "unexpected argument stage01.std"},
    };
    for (const Case& c : cases) {
        GameOptions o;
        std::string error;
        // Every row has at least one argument, so args[0] can label a failure.
        EXPECT_EQ(parse(c.args, &o, &error), c.result) << c.args[0];
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with c.error.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(GameOptions, ScaleAndKeys) {
    // One GameOptions serves all the parses below. The scale goes from -1 to SCALE_INTEGER and
    // then to SCALE_SHARP, so each successful parse has to replace the value left by the one
    // before.
    GameOptions o;
    std::string error;
    EXPECT_EQ(o.scale, -1);
    ASSERT_EQ(parse({"--scale", "integer"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.scale, SCALE_INTEGER);
    ASSERT_EQ(parse({"--scale=sharp"}, &o, &error), GAME_PARSE_RUN) << error;
    EXPECT_EQ(o.scale, SCALE_SHARP);
    EXPECT_EQ(parse({"--scale", "smooth"}, &o, &error), GAME_PARSE_ERROR);
    // Here the message is compared whole, including the refused word in its quotes.
    EXPECT_EQ(error, "--scale takes sharp or integer, not 'smooth'");
    EXPECT_EQ(parse({"--scale"}, &o, &error), GAME_PARSE_ERROR);
    // --keys has a result of its own, as --help has, and an ordinary option before it does not
    // change that.
    EXPECT_EQ(parse({"--window", "--keys"}, &o, &error), GAME_PARSE_KEYS);
}

// A scratch home for the settings file; the environment is put back afterwards.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyframe_settings_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The environment belongs to the whole process, so both variables are saved here, before a
        // test can change them, for TearDown to put back.
        save("HOME", &home_);
        save("XDG_CONFIG_HOME", &xdg_);
    }
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", xdg_);
        fs::remove_all(dir_);
    }
    // Puts text in settings.ini in the scratch folder, replacing what an earlier call left there,
    // and gives its path. The temporary stream closes at the end of its statement, so the text is
    // in the file before the path is returned.
    std::string file(const std::string& text) {
        const std::string path = (dir_ / "settings.ini").string();
        std::ofstream(path) << text;
        return path;
    }
    // Gives the file's text as it stands, line ends included, so that a test can compare every
    // character that write_settings left.
    static std::string contents(const std::string& path) {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }
    fs::path dir_;

  private:
    // Keeps the difference between a variable that is unset and one that is set to nothing: unset
    // leaves value empty, while a set one is stored behind a "=". HOME=/home/a becomes "=/home/a",
    // and a variable set to nothing becomes "=".
    static void save(const char* name, std::string* value) {
        const char* v = std::getenv(name);
        *value = v ? std::string("=") + v : "";
    }
    // Undoes save: an empty value means that the variable was not set, and otherwise the text
    // after the leading "=" is put back, so "=" alone gives a variable set to nothing.
    static void restore(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str() + 1, 1);
    }
    std::string home_, xdg_;
};

TEST_F(Settings, LivesUnderTheXdgConfigFolderElseUnderHome) {
    // Both variables are set at first, so the first check shows that XDG_CONFIG_HOME wins over
    // HOME.
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(settings_path(), "/cfg/skyframe/settings.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(settings_path(), "/home/player/.config/skyframe/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1); // not absolute: ignored, so ~/.config is used
    EXPECT_EQ(settings_path(), "/home/player/.config/skyframe/settings.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_path(), "/home/player/.config/skyframe/settings.ini");
    // XDG_CONFIG_HOME is already unset at this point, so without HOME there is no folder left to
    // build a path from.
    unsetenv("HOME");
    EXPECT_EQ(settings_path(), "");
}

TEST_F(Settings, WrittenAndReadBack) {
    // Neither new nor new/skyframe exists yet, so write_settings has to make both.
    const std::string path = (dir_ / "new/skyframe/settings.ini").string();
    PlatformPreferences written;
    // Each of the three values differs from its default (true, false and 100), so a read that
    // changed nothing would fail the checks below.
    written.full_screen = false;
    written.muted = true;
    written.volume = 35;
    std::string error;
    ASSERT_TRUE(write_settings(path, written, &error)) << error;
    // No path with ".new" added may be left behind by a successful write.
    EXPECT_FALSE(fs::exists(path + ".new"));
    PlatformPreferences read;
    ASSERT_TRUE(read_settings(path, &read, &error)) << error;
    EXPECT_FALSE(read.full_screen);
    EXPECT_TRUE(read.muted);
    EXPECT_EQ(read.volume, 35);
}

// The scaling and the keys as written are read back as they were; keys not named stay out.
TEST_F(Settings, ScaleAndKeysWrittenAndReadBack) {
    PlatformPreferences p;
    std::string error;
    ASSERT_TRUE(
        read_settings(file("scale = integer\nkeys.fire = Space, Z\nkeys.mute=Zed\n"), &p, &error))
        << error;
    EXPECT_EQ(p.scale, SCALE_INTEGER);
    EXPECT_EQ(p.keys[ACTION_FIRE], "Space, Z");
    EXPECT_EQ(p.keys[ACTION_MUTE], "Zed"); // the game says what it makes of it, and keeps it
    EXPECT_EQ(p.keys[ACTION_UP], "");
    // A second file, so that what is read back can come only from write_settings and not from the
    // text above.
    const std::string path = (dir_ / "again.ini").string();
    ASSERT_TRUE(write_settings(path, p, &error)) << error;
    // The three settings missing from the input are written with their defaults, and an action
    // without keys, such as ACTION_UP, gets no line. Spacing is made even: "keys.mute=Zed" comes
    // out as "keys.mute = Zed".
    EXPECT_EQ(contents(path), "# skyframe's settings, written when the game closes\n"
                              "fullscreen = true\nmute = false\nvolume = 100\n"
                              "scale = integer\nkeys.fire = Space, Z\nkeys.mute = Zed\n");
    PlatformPreferences back;
    ASSERT_TRUE(read_settings(path, &back, &error)) << error;
    EXPECT_EQ(back.scale, SCALE_INTEGER);
    EXPECT_EQ(back.keys[ACTION_FIRE], "Space, Z");
}

TEST_F(Settings, AMissingFileChangesNothing) {
    PlatformPreferences p;
    // 60 is not the default of 100, so the check below tells values left alone from values reset.
    p.volume = 60;
    std::string error;
    // A missing file counts as success, unlike one that exists but cannot be read.
    EXPECT_TRUE(read_settings((dir_ / "none.ini").string(), &p, &error));
    EXPECT_EQ(p.volume, 60);
    EXPECT_TRUE(p.full_screen);
}

// Blank lines, comments, spaces and any order; the keys left out keep their values.
TEST_F(Settings, ReadsWhatAPersonMightWrite) {
    PlatformPreferences p;
    std::string error;
    // The spaces and the carriage return around "volume=7" are not part of the value, both # and ;
    // begin a comment, and "no" is taken as false.
    ASSERT_TRUE(
        read_settings(file("# mine\n\n  volume=7  \r\n; old\nfullscreen = no\n"), &p, &error))
        << error;
    EXPECT_EQ(p.volume, 7);
    EXPECT_FALSE(p.full_screen);
    EXPECT_FALSE(p.muted);
}

// A broken file is ignored whole, with one line naming the file and the line.
TEST_F(Settings, ABrokenFileIsIgnoredWhole) {
    struct Case {
        const char* text;
        // What the message says after the file's path and ": ". Lines are counted from 1.
        const char* why;
    };
    const Case cases[] = {
        {"mute = true\nvolume = 250\n", "line 2: '250' is not a value for volume"},
        {"mute = true\nvolume = -3\n", "line 2: '-3' is not a value for volume"},
        {"mute = maybe\n", "line 1: 'maybe' is not a value for mute"},
        {"mute = true\nspeed = 2\n", "line 2: unknown key 'speed'"},
        {"mute = true\nscale = smooth\n", "line 2: 'smooth' is not a value for scale"},
        {"mute = true\nkeys.fire =\n", "line 2: '' is not a value for keys.fire"},
        {"mute = true\nkeys.jump = X\n", "line 2: unknown key 'keys.jump'"},
        {"mute = true\nkeys. = X\n", "line 2: unknown key 'keys.'"},
        {"mute = true\n[skyframe]\n", "line 2: not a 'key = value' line"},
        {"\x89PNG\r\n\x1a\n", "line 1: not a 'key = value' line"},
    };
    for (const Case& c : cases) {
        PlatformPreferences p;
        std::string error;
        // Every row writes to the same path, so each broken text replaces the one before.
        const std::string path = file(c.text);
        EXPECT_FALSE(read_settings(path, &p, &error)) << c.text;
        EXPECT_EQ(error, path + ": " + c.why);
        // In the rows where a valid "mute = true" stands before the broken line, false here shows
        // that the good line was not applied either.
        EXPECT_FALSE(p.muted) << c.text;
        // A volume out of range is not brought to the nearest limit: after 250 or -3 it is still
        // the default 100.
        EXPECT_EQ(p.volume, 100) << c.text;
    }
    PlatformPreferences p;
    std::string error;
    // A folder under the file's name exists but holds no text to read, so this has to fail where a
    // missing file would not.
    fs::create_directories(dir_ / "folder.ini");
    EXPECT_FALSE(read_settings((dir_ / "folder.ini").string(), &p, &error));
    EXPECT_EQ(error, (dir_ / "folder.ini").string() + ": cannot be read");
}

// A file that could not be read back is replaced whole on exit.
TEST_F(Settings, WritingReplacesABrokenFile) {
    const std::string path = file("volume = loud\n");
    std::string error;
    ASSERT_TRUE(write_settings(path, PlatformPreferences{}, &error)) << error;
    // Comparing the whole text shows that nothing of the "loud" line survives. Default preferences
    // name no keys, so no keys lines follow the scale.
    EXPECT_EQ(contents(path), "# skyframe's settings, written when the game closes\n"
                              "fullscreen = true\nmute = false\nvolume = 100\n"
                              "scale = sharp\n");
}

TEST_F(Settings, AFolderThatCannotBeMadeIsSaid) {
    // Makes settings.ini a plain file; what it holds does not matter here.
    file("x");
    std::string error;
    // Its folder would have to be made inside a plain file.
    EXPECT_FALSE(write_settings((dir_ / "settings.ini/skyframe/settings.ini").string(),
                                PlatformPreferences{}, &error));
    EXPECT_EQ(error.rfind("cannot write ", 0), 0u) << error;
}

} // namespace
