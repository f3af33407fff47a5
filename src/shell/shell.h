// The program around the game: its one window, start-up, the frame loop and the shutdown.
#pragma once

#include <cstdint>

// A tick starts once 50 ms have passed since the last one began; the counter may wrap between.
bool tick_due(uint32_t now, uint32_t last_tick);

// Creates the window, starts the display and the sound device, and runs one tick every 50 ms
// until the window is closed. Returns 1 after a normal close and 0 when start-up failed.
int shell_run();
