// How late a run's key changes may come. Each change of keys in a run's play is played again
// later, the keys before it held meanwhile and every key after it coming as much later: the
// change's window is the ticks it can land on, from the run's own tick on, with the balloon
// living through the second after it. A run's narrowest window is its tightest moment for a
// player who presses late.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t WINDOW_MOST_LATE = 10; // the latest a change is tried, in ticks
constexpr uint32_t WINDOW_WATCH = 20;     // ticks the balloon must live after a late change

struct KeyWindow {
    uint32_t ticks = 0; // ticks the change may land on (1: only its own); WINDOW_MOST_LATE + 1
                        // when every lateness tried lives
    uint32_t tick = 0;  // the tick of play (1 = the first) on which the run made the change
    float x = 0.0f, y = 0.0f; // the balloon there
};

// The narrowest window of the keys of play (keys[i] on tick of play i + 1, before_play the keys
// of the tick before the first), played from the game as it stands at the start of play, the
// tick count being `clock`. Every change is tried, up to the run's end; the game is left in
// some state of the tries. A run without a change has the widest window, on no tick.
KeyWindow narrowest_window(uint32_t clock, uint8_t before_play, const std::vector<uint8_t>& keys);
