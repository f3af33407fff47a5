#pragma once

#include "tasks/tasks.h"

void shot_fly(Task* task);
