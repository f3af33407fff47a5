// The stage file's words, numbers and blocks, and what the reader makes of files that break
// the limits of the data model.
#include "tests/support/stage_world.h"

#include <string>
#include <vector>

namespace {

using StageReader = StageFixture;

// One stage text and the state expected once it has loaded. The table aims at how text is cut into
// words and numbers, so the expected values show which blocks the reader recognised and which text
// it passed over.
struct LexicalCase {
    const char* name;
    std::string text;
    // Stays at the 33 the test sets beforehand when the text has no "stat" block.
    int32_t time_limit;
    int32_t width, height;
    // Row by row, width times height values. Tiles the file ends before giving are 0, and a start
    // tile (3) also reads back as 0, so "3,5," gives {0, 5}.
    std::vector<int32_t> tiles;
};

// Keywords match only as whole words in their exact case, and other words are passed over: in
// "xstat 9,9,9 stat 60,2,1" both "xstat" and "9,9,9" are skipped, and the time becomes 60. Numbers
// converted before a mismatch are kept, which is why "stat 120 ,3,2" still sets the time to 120
// but leaves the size at 0 by 0.
const LexicalCase lexical_cases[] = {
    {"white space after commas",
     "stat 120, 3,\n2 csdt 1, 2,6,\n4,\t5,0, exit",
     120,
     3,
     2,
     {1, 2, 6, 4, 5, 0}},
    // The comma does not follow its number: the rest of "stat" is then skipped as a word.
    {"white space before a comma", "stat 120 ,3,2 csdt 1,1, exit", 120, 0, 0, {}},
    {"capitalised keyword",
     "Stat 90,2,1 stat 60,2,1 csdt 4,4, EXIT csdt 2,2, exit",
     60,
     2,
     1,
     {2, 2}},
    {"longer word starting with a keyword",
     "stat 60,2,1 csdt 1,1, exits csdt 2,2, exit",
     60,
     2,
     1,
     {2, 2}},
    {"a keyword inside a longer word",
     "xstat 9,9,9 stat 60,2,1 csdtx csdt 5,5, exit",
     60,
     2,
     1,
     {5, 5}},
    {"text after exit", "stat 60,2,1 csdt 1,1, exit csdt 2,2, stat 5,1,1", 60, 2, 1, {1, 1}},
    {"the file ends inside the tile block", "stat 60,3,1 csdt 1,1", 60, 3, 1, {1, 1, 0}},
    {"the file ends after the tile block", "stat 60,2,1\ncsdt\n3,5,\n", 60, 2, 1, {0, 5}},
    {"tile rows without their final comma",
     "stat 60,2,2 csdt\n1,2\n6,4\nexit",
     60,
     2,
     2,
     {1, 2, 6, 4}},
    {"surplus tile values are skipped as words",
     "stat 60,2,1 csdt 1,1,1,1, exit",
     60,
     2,
     1,
     {1, 1}},
    {"a second tile block, sized by a stat between",
     "stat 60,2,1 csdt 1,1, stat 60,3,1 csdt 2,2,2, exit",
     60,
     3,
     1,
     {2, 2, 2}},
    // A sign is consumed even when no digit follows, so "exit" is then a word of its own.
    {"a sign without digits", "stat 60,2,1 csdt 1,-exit csdt 7,7,", 60, 2, 1, {1, 0}},
    {"a tile block before any stat", "csdt 1,1, stat 60,2,1 exit", 60, 0, 0, {}},
    {"no stat at all", "csdt 1, exit", 33, 0, 0, {}},
    // No tail of a long word is ever taken for a keyword.
    {"a long word ending in a keyword",
     "stat 60,2,1 csdt 1,1, " + std::string(300, 'x') + "exit csdt 2,2, exit",
     60,
     2,
     1,
     {2, 2}},
};

TEST_F(StageReader, LexicalRules) {
    for (const LexicalCase& c : lexical_cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the last case, so
        // this order keeps the two paired while giving every case a fresh world.
        TearDown();
        SetUp();
        game()->time_limit = 33;
        ASSERT_TRUE(load(c.text));
        EXPECT_EQ(game()->time_limit, c.time_limit);
        EXPECT_EQ(map()->width, c.width);
        EXPECT_EQ(map()->height, c.height);
        EXPECT_EQ(tiles(), c.tiles);
    }
}

// Tiles are 48 units wide. The last 3 is in column 0 of row 2, so the player starts at (0, 96);
// the last 5 gives the one-up's corner (48, 96); the last 4, in column 1 of row 1, gives the
// goal's centre, 48 + 24 = 72 both ways. Both 3s are cleared from the map, while earlier 4s and 5s
// stay as tiles.
TEST_F(StageReader, StartOneUpAndGoalComeFromTheLastTileOfEachKind) {
    ASSERT_TRUE(load("stat 1,3,3 csdt 4,3,5, 0,4,0, 3,5,0, exit"));
    EXPECT_EQ(tiles(), (std::vector<int32_t>{4, 0, 5, 0, 4, 0, 0, 5, 0}));
    EXPECT_EQ(player()->x, 0.0f);
    EXPECT_EQ(player()->y, 96.0f);
    EXPECT_EQ(map()->one_up_x, 48);
    EXPECT_EQ(map()->one_up_y, 96);
    EXPECT_EQ(map()->goal_x, 72);
    EXPECT_EQ(map()->goal_y, 72);
}

// The header's sixth and seventh numbers are the move and shot counts, the eighth is the harmful
// flag. The counts alone decide which script an entry belongs to; its word only selects the kind.
// An unknown word still uses up an entry and keeps its numbers.
TEST_F(StageReader, EntriesArePositionalWhateverTheirWords) {
    ASSERT_TRUE(load("enec 1,\n"
                     "enem 6,10,20,30,40,3,3,1\n"
                     "MOVE 1,2,3\nJUMP 4,5,6\nREPE 0,0,-1\n"
                     "SHOT -4,0,20\nREPE 0,0,40\nstat 7,8,9\n"
                     "exit"));
    ASSERT_EQ(game()->enemy_count, 1);
    const EnemyRecord* e = enemy(0);
    EXPECT_EQ(e->sprite, 6);
    EXPECT_EQ(e->x, 10);
    EXPECT_EQ(e->y, 20);
    EXPECT_EQ(e->w, 30);
    EXPECT_EQ(e->h, 40);
    EXPECT_EQ(e->harmful, 1);
    ASSERT_EQ(e->move_count, 3);
    ASSERT_EQ(e->shot_count, 3);
    // Each row is kind, dx, dy, frames. JUMP is stored as STEP_MOVE, and the REPE entry's -1 is
    // expected as JUMP_FRAMES.
    const int32_t moves[3][4] = {
        {STEP_MOVE, 1, 2, 3}, {STEP_MOVE, 4, 5, 6}, {STEP_REPE, 0, 0, JUMP_FRAMES}};
    const int32_t shots[3][4] = {
        {STEP_SHOT, -4, 0, 20}, {STEP_REPE, 0, 0, 40}, {STEP_NOTHING, 7, 8, 9}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e->moves[i].kind, moves[i][0]) << i;
        EXPECT_EQ(e->moves[i].dx, moves[i][1]) << i;
        EXPECT_EQ(e->moves[i].dy, moves[i][2]) << i;
        EXPECT_EQ(e->moves[i].frames, moves[i][3]) << i;
        EXPECT_EQ(e->shots[i].kind, shots[i][0]) << i;
        EXPECT_EQ(e->shots[i].vx, shots[i][1]) << i;
        EXPECT_EQ(e->shots[i].vy, shots[i][2]) << i;
        EXPECT_EQ(e->shots[i].time, shots[i][3]) << i;
    }
    // The "stat" was taken as the third firing entry, not as a block.
    EXPECT_EQ(game()->time_limit, 0);
}

TEST_F(StageReader, ValuesTheFileDoesNotSupplyAreZero) {
    ASSERT_TRUE(load("enec 2, enem 6,1,2,3,4,2,2,0 MOVE 5 MOVE x,1,1"));
    const EnemyRecord* e = enemy(0);
    EXPECT_EQ(e->moves[0].dx, 5);
    EXPECT_EQ(e->moves[0].dy, 0);
    EXPECT_EQ(e->moves[0].frames, 0);
    // "MOVE" then fails at "x": the entry's numbers stay 0, and "x,1,1" is the next entry's word.
    EXPECT_EQ(e->moves[1].kind, STEP_MOVE);
    EXPECT_EQ(e->moves[1].dx, 0);
    // The first firing entry has "x,1,1" as its word, which is no keyword; the second finds the
    // text at its end.
    EXPECT_EQ(e->shots[0].kind, STEP_NOTHING);
    EXPECT_EQ(e->shots[0].vx, 0);
    EXPECT_EQ(e->shots[1].kind, STEP_NOTHING);
    EXPECT_EQ(e->shots[1].time, 0);
    // The second enemy has no block: a zeroed record, no scripts.
    const EnemyRecord* empty = enemy(1);
    EXPECT_EQ(empty->w, 0);
    EXPECT_EQ(empty->moves, nullptr);
    EXPECT_EQ(empty->shots, nullptr);
}

// The "enem" block is still read, but there is no list to store it in.
TEST_F(StageReader, AnEnemyCountOfZeroMakesAnEmptyList) {
    ASSERT_TRUE(load("enec 0, enem 6,1,2,3,4,0,0,0 exit"));
    EXPECT_EQ(game()->enemy_count, 0);
    EXPECT_EQ(game()->enemies, nullptr);
    EXPECT_TRUE(shots().empty());
}

TEST_F(StageReader, OnlyTheFirstEnemyCountCounts) {
    ASSERT_TRUE(load("enec 1, enem 6,1,0,0,0,0,0,0 enec 3, enem 15,2,0,0,0,0,0,0 exit"));
    ASSERT_EQ(game()->enemy_count, 1);
    EXPECT_EQ(enemy(0)->x, 1);
    EXPECT_EQ(g_task_pool.live_count, 4); // root, player, map and the one enemy
}

// The second enemy announces 2 + 1 entries, and "stat 9,9,9" is the second of them. Reading one
// entry too many would swallow "stat 77,1,1" and lose the time limit.
TEST_F(StageReader, EnemiesBeyondTheCountAreReadAndStoredNowhere) {
    ASSERT_TRUE(load("enec 1,\n"
                     "enem 6,1,0,48,48,0,1,1 SHOT 1,0,5\n"
                     "enem 15,2,0,48,48,2,1,0 MOVE 1,0,1 stat 9,9,9 SHOT 1,0,5\n"
                     "stat 77,1,1 exit"));
    ASSERT_EQ(game()->enemy_count, 1);
    EXPECT_EQ(enemy(0)->x, 1);
    EXPECT_EQ(game()->time_limit, 77); // the entries stayed in step
}

// An enemy read before the count does not use up a place: the first one after "enec" becomes entry
// 0.
TEST_F(StageReader, EnemiesBeforeTheCountAreReadAndStoredNowhere) {
    ASSERT_TRUE(load("enem 6,1,0,48,48,1,0,0 MOVE 1,0,5\n"
                     "enec 1,\n"
                     "enem 15,2,0,48,48,0,0,1 exit"));
    ASSERT_EQ(game()->enemy_count, 1);
    EXPECT_EQ(enemy(0)->sprite, 15);
    EXPECT_EQ(enemy(0)->x, 2);
}

TEST_F(StageReader, NegativeSizesAndCountsAreZero) {
    ASSERT_TRUE(load("stat 60,-3,2 csdt 1,1, enec 1, enem 6,1,2,3,4,-1,-5,0 stat 61,-1,-1 exit"));
    EXPECT_EQ(game()->time_limit, 61);
    EXPECT_EQ(map()->width, 0);
    // The height is from the first "stat", which the tile block put in force; the last one has no
    // tile block after it, so only its time counts.
    EXPECT_EQ(map()->height, 2);
    EXPECT_EQ(map()->tiles, nullptr);
    EXPECT_EQ(enemy(0)->move_count, 0);
    EXPECT_EQ(enemy(0)->shot_count, 0);
    EXPECT_EQ(enemy(0)->moves, nullptr);
    EXPECT_EQ(enemy(0)->shots, nullptr);
    ASSERT_TRUE(load("enec -2, exit"));
    EXPECT_EQ(game()->enemy_count, 0);
}

// A size no tile block follows is ignored once there is an array; without one, the size in
// force gets an array of empty tiles.
TEST_F(StageReader, TheTileArrayAlwaysHoldsWidthTimesHeight) {
    ASSERT_TRUE(load("stat 60,2,1 csdt 1,1, stat 90,30,30 exit"));
    // The time limit follows the last "stat" even where its size is ignored.
    EXPECT_EQ(game()->time_limit, 90);
    EXPECT_EQ(map()->width, 2);
    EXPECT_EQ(map()->height, 1);
    EXPECT_EQ(tiles(), (std::vector<int32_t>{1, 1}));

    ASSERT_TRUE(load("stat 60,3,2 exit"));
    EXPECT_EQ(map()->width, 3);
    EXPECT_EQ(map()->height, 2);
    EXPECT_EQ(tiles(), std::vector<int32_t>(6, 0));
}

// Entries for a script: "a 0,0,0" count times.
std::string entries(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "a 0,0,0\n";
    return text;
}

TEST_F(StageReader, AbsurdSizesAndCountsRejectTheStage) {
    // The script limit covers all enemies together: 400,000 + 100,000 entries, then 500,000 + 1
    // more, make 1,000,001. The first enemy's entries must really be present, or the second header
    // would be read as one of them.
    const std::string two_scripts =
        "enec 2, enem 6,0,0,0,0,400000,100000,0\n" + entries(500000) + "enem 6,0,0,0,0,500000,1,0";
    // The width and the height are each limited as well as their product: 2147483647 by 0 has no
    // tiles and is still rejected. Sizes are checked even without a tile block, and script counts
    // even when no entries follow.
    const std::string rejected[] = {
        "stat 60,1001,1000 csdt exit",
        "stat 60,100000,100000 exit",
        "stat 60,2147483647,2147483647 csdt",
        "stat 60,2147483647,0 csdt exit",
        "stat 60,0,1000001 exit",
        "enec 1000001,",
        "enec 1, enem 6,0,0,0,0,1000001,0,0",
        two_scripts,
    };
    for (const std::string& text : rejected) {
        // Only the head of the text goes in the trace, since two_scripts is about 4 MB long.
        SCOPED_TRACE(text.substr(0, 60));
        // Differs from the 60 in the texts, so a rejected load that had stored its time would
        // show.
        game()->time_limit = 5;
        EXPECT_FALSE(load(text));
        EXPECT_EQ(game()->time_limit, 5);
        EXPECT_EQ(map()->tiles, nullptr);
        EXPECT_EQ(game()->enemies, nullptr);
        // The root, player and map tasks only: a rejected stage leaves no enemy task behind.
        EXPECT_EQ(g_task_pool.live_count, 3);
    }
    // The limits themselves are allowed.
    EXPECT_TRUE(load("stat 60,1000,1000 enec 2, enem 6,0,0,0,0,999999,1,0"));
    EXPECT_EQ(map()->width * map()->height, 1000000);
    EXPECT_EQ(enemy(0)->move_count, 999999);
}

} // namespace
