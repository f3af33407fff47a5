/*
 * The per-tick update that moves a popup until its frames run out.
 */
#pragma once

#include "tasks/tasks.h"

void popup_fly(Task* task);
