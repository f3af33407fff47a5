/*
 * Per-tick tasks that draw the title screen's picture and swinging logo.
 */
#pragma once

#include "tasks/tasks.h"

void title_backdrop(Task* task);
void title_bob(Task* task);
