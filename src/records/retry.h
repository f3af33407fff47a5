// Practice's instant retry (R, or a pad's Back alone): the game as it stood on the attempt's
// first tick of play is kept, and a retry puts it back, with the record keeper as it was then
// and the clock the game sees set back to that tick's, so the retry is exact: no intro, no
// READY, the stage time from the first tick of play, and a best set after it replays from the
// stage's start like any other. In a whole game there is none, so game times stay comparable.
#pragma once

#include "platform/platform.h"
#include "tasks/tasks.h"

// Forgets any kept attempt and the clock's setback: a new run.
void retry_reset();
// The clock the game sees for a tick that begins at `clock` on the machine's.
uint32_t retry_clock(uint32_t clock);
// After every tick (the records session's tick done): keeps the game at an attempt's first tick
// of play, in practice, and forgets it once the attempt's play is over.
void retry_follow(const TickInput& input, TaskFn before, TaskFn after);
// Between ticks: the attempt back at its first tick of play; false (nothing changed) outside
// practice or outside an attempt's play.
bool retry_attempt();
