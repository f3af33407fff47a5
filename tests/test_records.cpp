// The records file's text, merging two versions of it, and how times are written.
#include "records/records.h"

#include <gtest/gtest.h>

namespace {

const char* const HASH = "0123456789abcdef";

TEST(RecordsFile, WrittenAndReadBack) {
    Records records;
    StageSetRecords* set = records_set(&records, HASH);
    set->reached = 0x7; // stages 1 to 3
    set->stages[0] = {133, "2026-12-31", 0};
    set->stages[2] = {465, "2027-01-02", 3};
    set->game = {10019, "2027-01-05", 2};
    records_set(&records, "fedcba9876543210")->reached = 1;

    Records read;
    std::string error;
    ASSERT_TRUE(parse_records(format_records(records), &read, &error)) << error;
    EXPECT_EQ(format_records(read), format_records(records));
    const StageSetRecords* back = find_records_set(read, HASH);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->reached, 0x7);
    EXPECT_EQ(back->stages[2].ticks, 465u);
    EXPECT_EQ(back->stages[2].lives_lost, 3);
    EXPECT_EQ(back->stages[1].ticks, 0u);
    EXPECT_EQ(back->game.continues, 2);
    EXPECT_EQ(read.sets.size(), 2u);
}

// Anything but the file's own lines makes it broken as a whole.
TEST(RecordsFile, ABrokenTextIsRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"stage01 = 133 2026-12-31 0\n", "line 1: an entry before the first"},
        {"[stages 0123]\n", "line 1: not a '[stages HASH]' line"},
        {"[stages 0123456789abcdef]\nstage16 = 1 2026-12-31 0\n", "line 2: unknown key"},
        {"[stages 0123456789abcdef]\nstage01 = 0 2026-12-31 0\n", "line 2: stage01 wants"},
        {"[stages 0123456789abcdef]\nstage01 = 133 31.12.2026 0\n", "line 2: stage01 wants"},
        {"[stages 0123456789abcdef]\nstage01 = 133 2026-12-31 0 x\n", "line 2: stage01 wants"},
        {"[stages 0123456789abcdef]\ngame = 9999999999 2026-12-31 0\n", "line 2: game wants"},
        {"[stages 0123456789abcdef]\nreached = 1 16\n", "line 2: '16' is no stage"},
        {"[stages 0123456789abcdef]\n[stages 0123456789abcdef]\n", "line 2: the stages"},
        {"[stages 0123456789abcdef]\nvolume\n", "line 2: not a 'key = value' line"},
        {"\x89PNG\r\n\x1a\n", "line 1: an entry before the first"},
        // What the line echoes reaches a terminal: its control bytes go escaped.
        {"[stages 0123456789abcdef]\n\x1b]0;owned\a = 1\n",
         "line 2: unknown key '\\x1b]0;owned\\x07'"},
        {"[stages 0123456789abcdef]\nreached = 1 \x1b[2J\n", "line 2: '\\x1b[2J' is no stage"},
        {"[stages 0123456789abcdef]\nstage01@100 = 1 2026-12-31 0\n",
         "line 2: 'stage01@100' names"},
        {"[stages 0123456789abcdef]\nstage01@ = 1 2026-12-31 0\n", "line 2: 'stage01@' names"},
        {"[stages 0123456789abcdef]\nstage01@0 = 1 2026-12-31 0\n", "line 2: 'stage01@0' names"},
        {"[stages 0123456789abcdef]\ngame@70 = 1 2026-12-31 0\n", "line 2: unknown key 'game@70'"},
    };
    for (const Case& c : cases) {
        Records read;
        records_set(&read, HASH)->reached = 3;
        std::string error;
        EXPECT_FALSE(parse_records(c.text, &read, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        EXPECT_EQ(read.sets.size(), 1u) << "a refused text leaves the records as they were";
    }
}

// A slowed best is a line of its own beside the full-speed one; a file of full-speed lines
// only, as every file was before, reads and writes back byte for byte.
TEST(RecordsFile, SlowedBestsAreKeptApart) {
    const std::string old = "# skyframe's records, one block for each set of stages (named by a "
                            "hash of its files).\n"
                            "# stageNN = ticks date lives-lost, game = ticks date continues; 20 "
                            "ticks a second.\n"
                            "\n[stages 0123456789abcdef]\nreached = 1 2\n"
                            "stage01 = 133 2026-12-31 0\ngame = 10019 2027-01-05 2\n";
    Records read;
    std::string error;
    ASSERT_TRUE(parse_records(old, &read, &error)) << error;
    EXPECT_EQ(format_records(read), old);

    const std::string slowed = old + "stage01@70 = 120 2027-01-06 1\nstage01@50 = 90 2027-01-07 0\n"
                                     "stage01@70 = 125 2027-01-08 0\n";
    ASSERT_TRUE(parse_records(slowed, &read, &error)) << error;
    const StageSetRecords* set = find_records_set(read, HASH);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->stages[0].ticks, 133u); // not mixed with the slowed ones, though slower
    ASSERT_EQ(set->slowed[0].size(), 2u);
    EXPECT_EQ(set->slowed[0].at(70).ticks, 120u); // the better of the two
    EXPECT_EQ(set->slowed[0].at(50).ticks, 90u);
    Records again;
    ASSERT_TRUE(parse_records(format_records(read), &again, &error)) << error;
    EXPECT_EQ(format_records(again), format_records(read));

    Records merged;
    records_set(&merged, HASH)->slowed[0][70] = {110, "2027-01-09", 0};
    merge_records(&merged, read);
    EXPECT_EQ(find_records_set(merged, HASH)->slowed[0].at(70).ticks, 110u);
    EXPECT_EQ(find_records_set(merged, HASH)->slowed[0].at(50).ticks, 90u);
    EXPECT_EQ(find_records_set(merged, HASH)->stages[0].ticks, 133u);
}

// A file put together by hand, or two pasted into one, may hold an entry twice: the better of
// the two is kept, whichever comes first (once the later won, and the better was lost at the
// next write), and the stages reached are those of both lines.
TEST(RecordsFile, AnEntryThatComesTwiceKeepsTheBetter) {
    const std::string set = "[stages 0123456789abcdef]\n";
    struct Case {
        const char* lines;
        StageBest stage1;
        GameBest game;
        uint16_t reached;
    } cases[] = {
        {"stage01 = 133 2027-01-01 0\nstage01 = 200 2027-01-02 1\n", {133, "2027-01-01", 0}, {}, 0},
        {"stage01 = 200 2027-01-02 1\nstage01 = 133 2027-01-01 0\n", {133, "2027-01-01", 0}, {}, 0},
        {"stage01 = 133 2027-01-01 0\nstage01 = 133 2027-01-02 4\n", {133, "2027-01-01", 0}, {}, 0},
        {"game = 12000 2027-01-02 3\ngame = 10019 2027-01-01 0\n", {}, {10019, "2027-01-01", 0}, 0},
        {"game = 10019 2027-01-01 0\ngame = 12000 2027-01-02 3\n", {}, {10019, "2027-01-01", 0}, 0},
        {"reached = 1 2\nreached = 5\n", {}, {}, 0x13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Records read;
        std::string error;
        ASSERT_TRUE(parse_records(set + c.lines, &read, &error)) << error;
        const StageSetRecords* s = find_records_set(read, HASH);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->stages[0].ticks, c.stage1.ticks);
        EXPECT_EQ(s->stages[0].date, c.stage1.date);
        EXPECT_EQ(s->stages[0].lives_lost, c.stage1.lives_lost);
        EXPECT_EQ(s->game.ticks, c.game.ticks);
        EXPECT_EQ(s->game.date, c.game.date);
        EXPECT_EQ(s->game.continues, c.game.continues);
        EXPECT_EQ(s->reached, c.reached);
    }
}

// What another game wrote meanwhile: the better time of each entry wins, with its date and
// count; the stages reached are those of either.
TEST(RecordsFile, MergingKeepsTheBetterOfEach) {
    Records mine, theirs;
    StageSetRecords* a = records_set(&mine, HASH);
    a->reached = 0x3;
    a->stages[0] = {133, "2026-12-31", 0};
    a->stages[1] = {300, "2026-12-31", 1};
    StageSetRecords* b = records_set(&theirs, HASH);
    b->reached = 0x5;
    b->stages[0] = {140, "2027-01-01", 2};
    b->stages[1] = {264, "2027-01-01", 0};
    b->game = {10019, "2027-01-01", 1};
    records_set(&theirs, "fedcba9876543210")->stages[4] = {397, "2027-01-01", 0};

    merge_records(&mine, theirs);
    const StageSetRecords* m = find_records_set(mine, HASH);
    EXPECT_EQ(m->reached, 0x7);
    EXPECT_EQ(m->stages[0].ticks, 133u);
    EXPECT_EQ(m->stages[0].date, "2026-12-31");
    EXPECT_EQ(m->stages[1].ticks, 264u);
    EXPECT_EQ(m->stages[1].lives_lost, 0);
    EXPECT_EQ(m->game.ticks, 10019u);
    ASSERT_NE(find_records_set(mine, "fedcba9876543210"), nullptr);
    EXPECT_EQ(find_records_set(mine, "fedcba9876543210")->stages[4].ticks, 397u);
}

TEST(RecordsFile, TimesAndOpenStagesAsThePlayerReadsThem) {
    EXPECT_EQ(stage_time_text(133), "6.65");
    EXPECT_EQ(stage_time_text(427), "21.35");
    EXPECT_EQ(stage_time_text(20), "1.00");
    EXPECT_EQ(stage_time_text(0), "0.00");
    EXPECT_EQ(game_time_text(11627), "9:41.35");
    EXPECT_EQ(game_time_text(1201), "1:00.05");
    EXPECT_EQ(game_time_text(72000 * 2), "120:00.00");
    EXPECT_EQ(open_stages_text(0), "1");
    EXPECT_EQ(open_stages_text(0x1FF), "1-9");
    EXPECT_EQ(open_stages_text(0x1FF | (1u << 11)), "1-9, 12");
    EXPECT_EQ(open_stages_text(1u << 14), "1, 15");
    EXPECT_TRUE(beats(1, 0));
    EXPECT_FALSE(beats(133, 133));
    EXPECT_FALSE(beats(0, 133));
}

} // namespace
