#pragma once

#include "tasks/tasks.h"

void hud_wait(Task* task);
void hud_play(Task* task);
void banner_stage_clear(Task* task);
void banner_game_clear(Task* task);
void banner_miss(Task* task);
void banner_time_over(Task* task);
void banner_game_over(Task* task);
