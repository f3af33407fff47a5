// The replay viewer's host on the SDL backend: a real window and sound at 20 ticks a second,
// while the game itself still runs on the scripted clock.
#pragma once

#include "sim_run.h"

extern const SimHost g_window_host;
