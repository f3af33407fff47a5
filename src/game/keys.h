// Key input as the game's tasks read it: the edge state of a key from one poll to the next.
#pragma once

#include <cstdint>

// Edge state of one key: 0 up, 1 pressed, 2 released, 3 held.
using KeyState = int32_t;
enum : KeyState {
    KEY_STATE_UP = 0,
    KEY_STATE_PRESSED = 1,
    KEY_STATE_RELEASED = 2,
    KEY_STATE_HELD = 3
};

void poll_key(int virtual_key, KeyState* state);
