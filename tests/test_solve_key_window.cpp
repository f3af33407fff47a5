// How late a run's key changes may come: each change played again later, the keys before it
// held meanwhile and all after it coming as much later. Over a floor of needles, the press that
// lifts the sinking balloon has a tick less room for each tick later it is made, and one made
// long before the balloon nears the needles may come as late as is tried.
#include "game/snapshot.h"
#include "key_window.h"
#include "solve_stage_game.h"

#include <string>

namespace {

// A closed box of blocks with the start in its middle and a row of needles under it.
std::string box() {
    std::string text = "stat 60,14,10\ncsdt\n1,1,1,1,1,1,1,1,1,1,1,1,1,1,\n";
    for (int row = 1; row < 9; ++row) {
        text += "1,";
        for (int col = 1; col < 13; ++col)
            text += row == 1 && col == 1   ? "4,"
                    : row == 4 && col == 7 ? "3,"
                    : row == 5             ? "2,"
                                           : "0,";
        text += "1,\n";
    }
    return text + "1,1,1,1,1,1,1,1,1,1,1,1,1,1,\nenec 0,\nexit\n";
}

class KeyWindowBox : public OneStageGame {
  protected:
    void SetUp() override { open("key-window", box()); }
    // 60 ticks with no key down but Space from tick of play `press` (1 = the first) for three.
    KeyWindow window(size_t press) {
        std::vector<uint8_t> keys(60, 0);
        for (size_t t = press - 1; t < press + 2; ++t)
            keys[t] = KEY_BIT_SPACE;
        snapshot_restore(start_.data());
        return narrowest_window(clock_, 0, keys);
    }
};

// One test of one game: a process holds one game at a time.
TEST_F(KeyWindowBox, OverNeedlesEachTickLaterLeavesATickLess) {
    const KeyWindow sooner = window(28), later = window(32);
    ASSERT_GE(later.ticks, 1u);
    ASSERT_LE(sooner.ticks, WINDOW_MOST_LATE);
    EXPECT_EQ(sooner.ticks, later.ticks + 4);
    // The press is the tightest change: its own tick, the balloon where it sank to by then.
    EXPECT_EQ(later.tick, 32u);
    EXPECT_EQ(later.x, 7 * 48.0f);
    EXPECT_GT(later.y, 4 * 48.0f);
    EXPECT_EQ(window(5).ticks, WINDOW_MOST_LATE + 1) << "long before the needles";
    snapshot_restore(start_.data());
    EXPECT_EQ(narrowest_window(clock_, 0, std::vector<uint8_t>(20, 0)).ticks, WINDOW_MOST_LATE + 1)
        << "keys that never change";
}

} // namespace
