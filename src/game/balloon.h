#pragma once

#include "tasks/tasks.h"

void balloon_draw(Task* task);
void balloon_burst(Task* task);
