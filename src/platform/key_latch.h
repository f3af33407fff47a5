// Quick taps: the game reads its keys once a tick, so a key that went down and up between two
// ticks would never be seen. The backend reports each press here; the keys a tick reads are
// those held as it begins plus those pressed since the tick before, so every tap counts once.
#pragma once

#include <cstdint>

// The keys the game polls: Escape, Space, Up and Down.
constexpr int LATCHED_KEYS = 4;

struct KeyLatch {
    bool pressed[LATCHED_KEYS]; // went down since the last tick began
    bool down[LATCHED_KEYS];    // what the current tick reads
};

// A key went down (not a repeat). Keys the game does not poll are ignored.
void key_latch_press(KeyLatch* latch, int virtual_key);
// A new tick begins: held(key) says whether the key is down right now.
void key_latch_begin_tick(KeyLatch* latch, bool (*held)(int virtual_key));
// Forgets the presses not yet read (after a pause: taps made while paused do not act).
void key_latch_forget(KeyLatch* latch);
// What the current tick reads for the key.
bool key_latch_down(const KeyLatch* latch, int virtual_key);
// The same for the four keys as KEY_BIT_* bits.
uint8_t key_latch_bits(const KeyLatch* latch);
