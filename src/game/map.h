#pragma once

#include "tasks/tasks.h"

void map_wait(Task* task);
void map_scroll(Task* task);
void map_frozen(Task* task);
void free_tiles(Task* task);
