// The names of the tasks' states, as the trace prints them.
#pragma once

#include "tasks/tasks.h"

// The name of the task's update function ("play_watch", "enemy_run", "idle", ...), but for a
// stage task waiting for its phase, which is named for its kind ("player_wait", "hud_wait",
// ...); "unknown" for a function the table does not hold.
const char* state_name(const Task* task);
