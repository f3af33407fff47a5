/*
 * One tick of an enemy, and the release of its scripts.
 */
#pragma once

#include "tasks/tasks.h"

void enemy_run(Task* task);
void free_enemy_scripts(Task* task);
