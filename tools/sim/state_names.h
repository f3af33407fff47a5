// The names of the game's update functions, as the trace prints a task's state.
#pragma once

#include "tasks/tasks.h"

// The function's own name ("play_watch", "enemy_run", "idle", ...); "unknown" for a function
// the table does not hold.
const char* update_name(TaskFn update);
