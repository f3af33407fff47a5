/*
 * Wraps the task pool's tick and shutdown with the clearing and presenting of frames.
 */
#include "game/root.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/task_records.h"

const RootTask GAME_ROOT = {title_setup, free_enemy_list, PRIORITY_ROOT};

void game_step() {
    if (g_draw_frames) clear_back_buffer();
    frame_tick(GAME_ROOT);
}

void game_tick() {
    game_step();
    // With drawing off, game_step has not cleared the back buffer, so nothing is presented.
    if (g_draw_frames && g_present_frames) present_frame();
}

void game_shutdown() {
    shutdown_tasks(GAME_ROOT.priority);
}
