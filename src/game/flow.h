// The root task's states: the game from the title through every stage and back.
#pragma once

#include "tasks/tasks.h"

void title_setup(Task* task);
void free_enemy_list(Task* task);
