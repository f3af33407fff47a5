// The input window of a run's key changes: how far each could move, every other key kept,
// with the balloon alive until a person could answer. In a box with nothing to burst on, every
// change moves as far as it may: as far as WINDOW_MOST_SHIFT, and never onto the next change
// or the one before it.
#include "input_window.h"
#include "solve_stage_game.h"

namespace {

// A closed box of blocks, the start in its middle, the goal far off in a corner.
constexpr const char* OPEN_BOX = "stat 60,14,10\ncsdt\n"
                                 "1,1,1,1,1,1,1,1,1,1,1,1,1,1,\n"
                                 "1,4,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,3,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,0,0,0,0,0,0,0,0,0,0,0,0,1,\n"
                                 "1,1,1,1,1,1,1,1,1,1,1,1,1,1,\n"
                                 "enec 0,\nexit\n";

class OpenBox : public OneStageGame {
  protected:
    void SetUp() override { open("input-window", OPEN_BOX); }
    // 60 ticks with no key down but `keys` from each tick given on.
    uint32_t window(std::vector<std::pair<size_t, uint8_t>> changes) {
        std::vector<uint8_t> keys(60, 0);
        for (const auto& [from, k] : changes)
            std::fill(keys.begin() + (ptrdiff_t)from, keys.end(), k);
        return tightest_window(start_, clock_, keys);
    }
};

constexpr uint32_t WIDEST = 2 * WINDOW_MOST_SHIFT + 1;

TEST_F(OpenBox, EachChangeMovesAsFarAsItMay) {
    EXPECT_EQ(window({}), 0u) << "keys that never change";
    EXPECT_EQ(window({{20, KEY_BIT_UP}}), WIDEST);
    EXPECT_EQ(window({{20, KEY_BIT_UP}, {40, 0}}), WIDEST) << "changes far apart";
    // Two ticks apart: each may move one tick towards the other, never onto it.
    EXPECT_EQ(window({{20, KEY_BIT_UP}, {22, KEY_BIT_DOWN}, {40, 0}}), 1 + WINDOW_MOST_SHIFT + 1);
    EXPECT_EQ(window({{20, KEY_BIT_UP}, {22, KEY_BIT_DOWN}, {24, 0}}), 3u);
    // On the second tick of play it may come only one sooner: play's first tick stays.
    EXPECT_EQ(window({{2, KEY_BIT_UP}}), 1 + 1 + WINDOW_MOST_SHIFT);
    // Two ticks before the run's end, which is its goal's tick: it may come one tick later.
    EXPECT_EQ(window({{58, KEY_BIT_SPACE}}), WINDOW_MOST_SHIFT + 1 + 1);
}

} // namespace
