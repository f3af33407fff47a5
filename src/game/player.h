#pragma once

#include "tasks/tasks.h"

void player_wait(Task* task);
void player_control(Task* task);
void player_goal_spin(Task* task);
void player_goal_rise(Task* task);
