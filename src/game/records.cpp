/*
 * An empty update, so a task can stand still without being killed.
 */
#include "game/records.h"

void idle(Task*) {}
