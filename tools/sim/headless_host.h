// The simulator's host on the headless backend: the scripted clock and keys, no window.
#pragma once

#include "sim_run.h"

extern const SimHost g_headless_host;
