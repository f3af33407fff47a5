// What the game's shell and the simulator draw over each shown picture, beneath the notices:
// the ghost, the keys of the tick (I) and the timer (T), each while turned on.
#pragma once

#include <cstdint>

struct KeysView {
    bool shown = false;
    uint8_t keys = 0; // KEY_BIT_* of the last tick: the live keys, or a replay's
};

extern KeysView g_keys_view;

void draw_race_overlay(uint8_t* pixels, int32_t pitch);
