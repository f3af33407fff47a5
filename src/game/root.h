// The game's root task as the pool is told it, and the one tick every host runs: the shell's
// frame loop, the simulator, the solver and the tests.
#pragma once

#include "tasks/tasks.h"

// title_setup first, free_enemy_list as its cleanup, PRIORITY_ROOT.
extern const RootTask GAME_ROOT;

// One tick: the back buffer cleared, every task run (the first tick creates the root task and
// runs title_setup), the frame presented; with g_draw_frames false only the tasks run, with
// g_present_frames false the frame stays in the back buffer.
void game_tick();
// The same tick without the present, for a host that has more to do before its frame is shown:
// the shell's hooks set what it draws over the frame, which must be this tick's.
void game_step();
// The close: every task killed and swept, the root's cleanup last, no update run.
void game_shutdown();
