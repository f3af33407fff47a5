// The game's tick as every driver counts it: one every TICK_MS of the clock, and the clock a
// scripted run (the simulator's, the solver's, a kept run's check, the page's test mode and the
// editor's Play) starts at. The page's scripts read the same values from page_names.js, which
// the build takes from here (web/page_names.txt).
#pragma once

#include <cstdint>

constexpr uint32_t TICK_MS = 50;
constexpr int32_t TICKS_PER_SECOND = 1000 / TICK_MS;
// A tick in seconds for times shown with decimals: the very double the literal 0.05 is.
constexpr double TICK_SECONDS = TICK_MS / 1000.0;
constexpr uint32_t SCRIPTED_CLOCK_START = 1000000;
