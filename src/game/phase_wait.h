// The stage's tasks are made while the stage loads and wait through the intro.
#pragma once

#include "tasks/tasks.h"

// The update of a stage task until its phase comes: the player, the map, the enemies and the
// balloon take up their own updates at the ready countdown, the HUD at play. The task's
// priority says which of them it is; a task of any other priority waits for ever.
void phase_wait(Task* task);
