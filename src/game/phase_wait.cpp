/*
 * Finds a waiting task's row in a table by its priority and, once the game reaches that row's
 * phase, replaces the task's update.
 */
#include "game/phase_wait.h"

#include "game/balloon.h"
#include "game/enemy.h"
#include "game/hud.h"
#include "game/map.h"
#include "game/player.h"
#include "game/task_records.h"

namespace {

struct Waiter {
    int32_t priority;
    int32_t phase; // the first phase in which the task takes up its update
    TaskFn update;
};

constexpr Waiter WAITERS[] = {
    {PRIORITY_PLAYER, PHASE_READY, player_control}, {PRIORITY_MAP, PHASE_READY, map_scroll},
    {PRIORITY_ENEMY, PHASE_READY, enemy_run},       {PRIORITY_BALLOON, PHASE_READY, balloon_draw},
    {PRIORITY_HUD, PHASE_PLAY, hud_play},
};

} // namespace

void phase_wait(Task* task) {
    for (const Waiter& w : WAITERS) {
        if (w.priority != task->priority) continue;
        // The new update is not called here, so this turn does nothing more; >= also releases a
        // task first run after its phase began.
        if (owner_game(task)->phase >= w.phase) task->update = w.update;
        return;
    }
}
