#include "game/live_tasks.h"

#include "game/balloon.h"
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

bool live_balloon_box(PictureBox* box) {
    Task* root = live_root();
    if (!root) return false;
    // The record keeps pointers to tasks that may have ended since.
    GameRecord game = *root_game(root);
    game.player_task = live_task(game.player_task, PRIORITY_PLAYER);
    game.map_task = live_task(game.map_task, PRIORITY_MAP);
    // The frame fills a tile.
    *box = {0, 0, TILE_SIZE, TILE_SIZE};
    return balloon_screen_box(&game, &box->x, &box->y);
}

void apply_start_stage(TaskFn before, TaskFn after, int32_t stage) {
    if (stage && before == title_wait && after == stage_setup)
        root_game(live_root())->stage = stage;
}
