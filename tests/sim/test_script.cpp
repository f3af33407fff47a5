// The simulator's key scripts, command line and JSON pieces.
#include "run/key_script.h"
#include "sim_options.h"
#include "state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Every tick's keys of a script, as the simulator would take them, and some ticks beyond.
std::vector<uint8_t> ticks_of(const KeyScript& script, size_t extra) {
    std::vector<uint8_t> keys;
    KeyCursor cursor = key_cursor(&script);
    // Asking for more ticks than the script holds is deliberate, because the cursor must keep
    // answering past the last run. With extra 0 the result's length is exactly total_ticks.
    for (uint64_t i = 0; i < script.total_ticks + extra; ++i)
        keys.push_back(next_keys(&cursor));
    return keys;
}

TEST(SimKeyScript, ReadsRunsCommentsAndBlankLines) {
    // Between them these lines cover a space and a tab as separator, a line of blanks only, a
    // comment after the keys, a CRLF ending and a last line cut off by the end of the text.
    const std::string text = "# start a game\n"
                             "2 S\n"
                             "\n"
                             "   \t\n"
                             "3 -   # wait\r\n"
                             "1\tUS\n"
                             "2 DSE\n"
                             "1 SS"; // no final line break; a key named twice is still one key
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, &script, &error)) << error;
    // The runs add up as 2 + 3 + 1 + 2 + 1 = 9, so comments and blank lines must add no ticks.
    EXPECT_EQ(script.total_ticks, 9u);
    const std::vector<uint8_t> expected = {
        KEY_BIT_SPACE,
        KEY_BIT_SPACE,
        0,
        0,
        0,
        KEY_BIT_UP | KEY_BIT_SPACE,
        KEY_BIT_DOWN | KEY_BIT_SPACE | KEY_BIT_ESCAPE,
        KEY_BIT_DOWN | KEY_BIT_SPACE | KEY_BIT_ESCAPE,
        KEY_BIT_SPACE,
        0,
        0, // after the script no key is down
    };
    EXPECT_EQ(ticks_of(script, 2), expected);
}

TEST(SimKeyScript, AnEmptyScriptHasNoTicks) {
    for (const char* text : {"", "\n\n", "# nothing\n"}) {
        KeyScript script;
        std::string error;
        ASSERT_TRUE(parse_key_script(text, &script, &error)) << text;
        EXPECT_EQ(script.total_ticks, 0u);
        EXPECT_TRUE(script.runs.empty());
    }
}

TEST(SimKeyScript, AMalformedLineIsNamedByItsNumber) {
    struct Case {
        const char* line;
        // Only a fragment of the message, looked up with find, so the wording around it can change
        // without breaking the test.
        const char* reason;
    };
    // Near misses of the good form: "2S" lacks the blank after the count, "2 s" shows that key
    // letters are upper case, "2 -S" that the dash must stand alone, and twenty nines exceed the
    // largest 64-bit number.
    const Case cases[] = {
        {"S 2", "expected a tick count"},
        {"-1 S", "expected a tick count"},
        {"2", "missing keys"},
        {"2   # comment", "missing keys"},
        {"0 S", "at least 1"},
        {"2S", "expected a tick count"},
        {"2 X", "unknown key"},
        {"2 s", "unknown key"},
        {"2 -S", "unknown key"},
        {"2 S U", "unexpected text"},
        {"99999999999999999999 S", "too large"},
    };
    for (const Case& c : cases) {
        // Good lines, blank lines and comments before it all count.
        const std::string text = std::string("1 S\n\n# note\n") + c.line + "\n1 -\n";
        KeyScript script;
        std::string error;
        EXPECT_FALSE(parse_key_script(text, &script, &error)) << c.line;
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << c.line << " gave " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " gave " << error;
    }
}

TEST(SimKeyScript, ARecordedScriptReadsBackTickForTick) {
    const std::vector<uint8_t> played = {
        0, 0, KEY_BIT_SPACE, KEY_BIT_SPACE, KEY_BIT_UP, KEY_BIT_UP | KEY_BIT_DOWN, 0,
        0, 0, KEY_BIT_ESCAPE};
    KeyScript recorded{};
    // One call per tick, yet the text below has six key lines for these ten ticks, so equal
    // neighbours must be joined into one run.
    for (uint8_t keys : played)
        append_tick(&recorded, keys);
    // Each line of the note needs its own "# ". Without it "second line" would be read as a run
    // and the parse below would fail.
    const std::string text = format_key_script(recorded, "first line\nsecond line");
    EXPECT_EQ(text, "# first line\n# second line\n2 -\n2 S\n1 U\n1 UD\n3 -\n1 E\n");

    KeyScript replayed;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, &replayed, &error)) << error;
    // Compares ticks and not runs, so what counts is what is played back. With no extra ticks, a
    // lost or added one shows as a different length.
    EXPECT_EQ(ticks_of(replayed, 0), played);
}

// Parses a command line given as words after the program name.
SimParse parse(std::vector<std::string> words, SimOptions* options, std::string* error) {
    // The name goes in before any pointer is taken, since inserting moves the strings and would
    // leave earlier data() pointers dangling. The words are a by-value copy because argv needs
    // writable characters, and they live only until this function returns.
    words.insert(words.begin(), "skyframe-sim");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    return parse_sim_options((int)argv.size(), argv.data(), options, error);
}

TEST(SimOptions, DefaultsAndValues) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(parse({}, &o, &error), SIM_PARSE_RUN);
    EXPECT_EQ(o.clock_start, 1000000u);
    EXPECT_EQ(o.tick_ms, 50u);
    EXPECT_FALSE(o.ticks_given);
    EXPECT_EQ(o.start_stage, 0);
    EXPECT_EQ(o.until, SIM_EVENT_NONE);
    EXPECT_FALSE(o.window);

    ASSERT_EQ(parse({"--data",        "d",         "--input",       "-",          "--ticks",   "0",
                     "--start-stage", "15",        "--clock-start", "4294967295", "--tick-ms", "0",
                     "--until",       "game_over", "--trace",       "t",          "--state",   "s",
                     "--frame",       "f",         "--frames",      "fs",         "--map-png", "m",
                     "--record",      "r"},
                    &o, &error),
              SIM_PARSE_RUN)
        << error;
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.input, "-");
    // A flag apart from the number is needed because 0 is a valid tick count: "--ticks 0" must
    // differ from no --ticks at all.
    EXPECT_TRUE(o.ticks_given);
    EXPECT_EQ(o.ticks, 0u);
    EXPECT_EQ(o.start_stage, 15);
    // The largest 32-bit value is still accepted; one more is refused in the next test.
    EXPECT_EQ(o.clock_start, 4294967295u);
    EXPECT_EQ(o.tick_ms, 0u);
    EXPECT_EQ(o.until, SIM_EVENT_GAME_OVER);
    // Joined in this order, t, s, f, fs, m and r give "tsffsmr", so a value stored under the wrong
    // option changes the string.
    EXPECT_EQ(o.trace + o.state + o.frame + o.frames_dir + o.map_png + o.record, "tsffsmr");
    // The same object comes in still filled from the long command line. --window, --record and
    // --input together are refused below, so the old input must not count here.
    ASSERT_EQ(parse({"--window", "--record", "r"}, &o, &error), SIM_PARSE_RUN) << error;
    EXPECT_TRUE(o.window);
    EXPECT_EQ(parse({"--help"}, &o, &error), SIM_PARSE_HELP);
}

TEST(SimOptions, BadCommandLinesAreRefused) {
    // Numbers are tried just outside their ranges: stages 0 and 16 around 1 to 15, 2^64 for the
    // ticks and 2^32 for the clock. The last three lines are about options that do not go
    // together.
    const std::vector<std::vector<std::string>> lines = {
        {"--bogus"},
        {"extra"},
        {"--trace"},
        {"--trace", "--state", "s"}, // --trace lost its value
        {"--input", ""},
        {"--ticks", "-1"},
        {"--ticks", "ten"},
        {"--ticks", "18446744073709551616"},
        {"--start-stage", "0"},
        {"--frames-every", "0"},
        {"--start-stage", "16"},
        {"--clock-start", "4294967296"},
        {"--tick-ms", "1.5"},
        {"--until", "goal"},
        {"--window", "--record", "r", "--input", "k"},
        {"--step", "--input", "k"},
        {"--step", "--window"},
    };
    for (const auto& words : lines) {
        SimOptions o;
        std::string error;
        EXPECT_EQ(parse(words, &o, &error), SIM_PARSE_ERROR) << words[0];
        EXPECT_FALSE(error.empty());
        // The message must fit on one line, so it may not contain a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SimJson, FloatsReadBackExactlyAndStringsAreEscaped) {
    struct Case {
        float value;
        const char* text;
    };
    // Nine significant digits are enough to tell any two floats apart, hence 0.100000001 for 0.1f.
    // JSON has no NaN or infinity, so both become null.
    const Case cases[] = {
        {0.1f, "0.100000001"},     {336.4f, "336.399994"}, {96.0f, "96"},      {-0.0f, "-0"},
        {1e-9f, "9.99999972e-10"}, {NAN, "null"},          {INFINITY, "null"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_float(&out, c.value);
        EXPECT_EQ(out, c.text);
        // "null" cannot be read back as a number, and NaN would not equal itself anyway. For -0
        // this comparison would also accept 0; the text check above is what holds the sign.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtof(out.c_str(), nullptr), c.value);
        }
    }
    std::string out;
    append_string(&out, std::string("a\"b\\c\n\x01\xe3\x82\xa8"));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000a\\u0001\xe3\x82\xa8\"");
}

} // namespace
