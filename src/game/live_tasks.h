// The tasks of the run as the simulator reads them between ticks.
#pragma once

#include "display/plate.h"
#include "tasks/tasks.h"

// The root task (the first slot, created by the first tick), or null before the first tick
// and after the shutdown.
Task* live_root();
// The task if it is alive and of the priority its kind runs at, else null: records keep
// pointers to tasks that have since been killed, and their slots may serve another kind.
Task* live_task(Task* task, int32_t priority);
// The root's update function, or null without a root.
TaskFn root_update();
// The balloon's frame on the last frame, its nozzle with it; false without a stage.
bool live_balloon_box(PictureBox* box);
// Where a shot fired now would fly on the last frame: from the frame's centre (x0, y0) to where
// the first block stops it (x1, y1), or to where it leaves the picture; the shot's own centre,
// in the picture's pixels, stepped as the shot steps. False without a stage.
struct AimLine {
    int x0, y0, x1, y1;
};
bool live_aim_line(AimLine* line);
// --start-stage: the game sets stage 1 as it leaves the title, and the stage's setup runs the
// tick after, so a tick that took the root from title_wait to stage_setup gets `stage` instead.
void apply_start_stage(TaskFn before, TaskFn after, int32_t stage);
