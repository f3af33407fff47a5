#include "game/live_tasks.h"

#include "game/flow.h"
#include "game/task_records.h"

Task* live_root() {
    Task* root = &g_task_pool.slots[0];
    if (!g_tasks_started || root->status != TASK_ACTIVE || root->priority != PRIORITY_ROOT)
        return nullptr;
    return root;
}

Task* live_task(Task* task, int32_t priority) {
    return task && task->status == TASK_ACTIVE && task->priority == priority ? task : nullptr;
}

TaskFn root_update() {
    Task* root = live_root();
    return root ? root->update : nullptr;
}

void apply_start_stage(TaskFn before, TaskFn after, int32_t stage) {
    if (stage && before == title_wait && after == stage_setup)
        root_game(live_root())->stage = stage;
}
