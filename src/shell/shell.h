// The program around the game: its one window, start-up, the frame loop and the shutdown.
#pragma once

#include <cstdint>

// A tick starts once 50 ms have passed since the last one began; the counter may wrap between.
bool tick_due(uint32_t now, uint32_t last_tick);

// The process's exit values.
enum : int { SHELL_CLOSED = 0, SHELL_FAILED = 1, SHELL_USAGE = 2 };

// Creates the window, starts the display and the sound device, and runs one tick every 50 ms
// until the window is closed. Returns SHELL_CLOSED after a normal close and SHELL_FAILED when
// the window, the display or the sound device could not be set up.
int shell_run();
