// How exactly a run's keys must come: for each key change of a run that clears, how many ticks
// earlier or later it could have come, every other key as it was, with the balloon alive until
// a person could have seen the difference and answered it. The tightest of them says how hard
// a stage is for hands: a window of one tick is a change that must come on its very tick.
#pragma once

#include <cstdint>
#include <vector>

// A change is moved at most this many ticks either way: the window of a change is 1 to
// 2 * WINDOW_MOST_SHIFT + 1 ticks.
constexpr uint32_t WINDOW_MOST_SHIFT = 4;
// Ticks after a moved change in which the balloon must live on with the other keys as they
// were: the human-paced player sees the game 6 ticks late, decides every 3 and presses up to 2
// late, so about this long passes before a person answers what the moved key did.
constexpr uint32_t WINDOW_REACTION_TICKS = 12;

// The narrowest window, in ticks, over the key changes of the run (the keys of each tick of
// play, the goal counting on the last), played from the snapshot taken at the start of play
// on the tick count `clock`; 0 when its keys never change. Leaves the game in some state of
// the tries.
uint32_t tightest_window(const std::vector<uint8_t>& start, uint32_t clock,
                         const std::vector<uint8_t>& keys);
