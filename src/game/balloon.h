#pragma once

#include "game/task_records.h"
#include "tasks/tasks.h"

void balloon_draw(Task* task);
void balloon_burst(Task* task);

// The top-left corner of the balloon's 48x48 frame on the screen, as the balloon task draws it
// once the map has moved the camera; false while there is no player or map to place it.
bool balloon_screen_box(const GameRecord* game, int* sx, int* sy);
