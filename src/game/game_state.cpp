/*
 * Describes the game's loose globals as address and size pairs, so that measuring and resetting
 * them are plain walks over one table.
 */
#include "game/game_state.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/player.h"
#include "tasks/tasks.h"

#include <cstring>

const GameStateField GAME_STATE_FIELDS[GAME_STATE_FIELD_COUNT] = {
    // The pool's own fields; its slots are saved task by task.
    {"g_task_pool", &g_task_pool.live_count, sizeof g_task_pool.live_count},
    {"g_task_pool", &g_task_pool.head, sizeof g_task_pool.head},
    {"g_tasks_started", &g_tasks_started, sizeof g_tasks_started},
    {"g_player_keys", &g_player_keys, sizeof g_player_keys},
    {"g_title_space", &g_title_space, sizeof g_title_space},
    {"g_countdown", &g_countdown, sizeof g_countdown},
    {"g_fill_value", &g_fill_value, sizeof g_fill_value},
};

// Sums the field sizes alone, with no room for names or padding.
size_t game_state_bytes() {
    size_t bytes = 0;
    for (const GameStateField& f : GAME_STATE_FIELDS)
        bytes += f.size;
    return bytes;
}

// Overwrites bytes and runs no cleanup, so tasks still linked from the pool's head are dropped
// without freeing what they own.
void game_state_reset() {
    for (const GameStateField& f : GAME_STATE_FIELDS)
        std::memset(f.address, 0, f.size);
}
