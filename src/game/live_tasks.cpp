/*
 * Gives code outside the tasks a view of the running game between ticks: the root, the balloon's
 * box and the path of a shot fired now. Task pointers from the game record pass through live_task
 * before their records are read, since a slot may be dead or reused. Only apply_start_stage
 * changes the game.
 */
#include "game/live_tasks.h"

#include "game/balloon.h"
#include "game/flow.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/task_records.h"
#include "platform/numeric.h"
#include "platform/screen.h"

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
    // Only the local copy loses its dead pointers; balloon_screen_box then returns false for a
    // null one.
    game.player_task = live_task(game.player_task, PRIORITY_PLAYER);
    game.map_task = live_task(game.map_task, PRIORITY_MAP);
    // The frame fills a tile.
    *box = {0, 0, TILE_SIZE, TILE_SIZE};
    return balloon_screen_box(&game, &box->x, &box->y);
}

bool live_aim_line(AimLine* line) {
    Task* root = live_root();
    if (!root) return false;
    const GameRecord* game = root_game(root);
    Task* player = live_task(game->player_task, PRIORITY_PLAYER);
    Task* map_task = live_task(game->map_task, PRIORITY_MAP);
    if (!player || !map_task) return false;
    const PlayerRecord* p = record_of<PlayerRecord>(player);
    const MapRecord* map = record_of<MapRecord>(map_task);
    double vx, vy;
    shot_velocity(p->aim, &vx, &vy);
    // As shot_create and shot_fly keep it: floats, the box at the truncated position.
    float x = (float)((double)p->x + 20.0), y = (float)((double)p->y + 20.0);
    const float fvx = (float)vx, fvy = (float)vy;
    const int half = SHOT_SIZE / 2;
    // The position is the corner of the shot's box, so half its size is added to reach the centre.
    line->x0 = trunc_to_int((double)x - map->camera_x) + half;
    line->y0 = trunc_to_int((double)y - map->camera_y) + half;
    // Across the picture at 5 px a tick takes at most 160 steps.
    for (int step = 0; step < 200; ++step) {
        // The line's end is set before the tests, so it includes the step that hits a block or
        // leaves the picture.
        const int32_t a = trunc_to_int((double)x + (double)fvx);
        const int32_t b = trunc_to_int((double)y + (double)fvy);
        line->x1 = a - map->camera_x + half;
        line->y1 = b - map->camera_y + half;
        if (box_hits_block(map, a, b, SHOT_SIZE, SHOT_SIZE)) break;
        if (line->x1 < 0 || line->x1 >= SCREEN_WIDTH || line->y1 < 0 || line->y1 >= SCREEN_HEIGHT)
            break;
        x = (float)((double)x + (double)fvx);
        y = (float)((double)y + (double)fvy);
    }
    return true;
}

void apply_start_stage(TaskFn before, TaskFn after, int32_t stage) {
    // A stage of 0 leaves the game's own choice. Call this before the next tick, since stage_setup
    // and the states after it read the number.
    if (stage && before == title_wait && after == stage_setup)
        root_game(live_root())->stage = stage;
}
