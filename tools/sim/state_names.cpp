/*
 * Maps a task to a printable name by comparing its update function with a constant table. Tasks in
 * phase_wait are looked up by priority first, since the function alone cannot tell their kinds
 * apart.
 */
#include "state_names.h"

#include "game/balloon.h"
#include "game/enemy.h"
#include "game/flow.h"
#include "game/hud.h"
#include "game/map.h"
#include "game/phase_wait.h"
#include "game/player.h"
#include "game/popup.h"
#include "game/shot.h"
#include "game/task_records.h"
#include "game/title.h"

namespace {

// Spells the name from the function itself, so the two cannot drift apart when one is renamed.
#define STATE(fn)                                                                                  \
    { fn, #fn }
constexpr struct {
    TaskFn update;
    const char* name;
} STATES[] = {
    STATE(title_setup),     STATE(title_wait),         STATE(stage_setup),
    STATE(stage_load),      STATE(stage_read),         STATE(stage_intro),
    STATE(ready_countdown), STATE(play_watch),         STATE(stage_clear_wait),
    STATE(game_clear_wait), STATE(miss_wait),          STATE(continue_prompt),
    STATE(game_over_wait),  STATE(title_backdrop),     STATE(title_bob),
    STATE(player_control),  STATE(player_goal_spin),   STATE(player_goal_rise),
    STATE(map_scroll),      STATE(map_frozen),         STATE(enemy_run),
    STATE(shot_fly),        STATE(balloon_draw),       STATE(balloon_burst),
    STATE(hud_play),        STATE(banner_stage_clear), STATE(banner_game_clear),
    STATE(banner_miss),     STATE(banner_time_over),   STATE(banner_game_over),
    STATE(popup_fly),       STATE(phase_wait),         STATE(idle),
};
#undef STATE

// The stage tasks share one update while they wait for their phase; each kind's wait has a
// name of its own.
constexpr struct {
    // The priority serves as the task's kind here, so each may appear only once; the first match
    // wins.
    int32_t priority;
    const char* name;
} WAITS[] = {
    {PRIORITY_PLAYER, "player_wait"},   {PRIORITY_MAP, "map_wait"}, {PRIORITY_ENEMY, "enemy_wait"},
    {PRIORITY_BALLOON, "balloon_wait"}, {PRIORITY_HUD, "hud_wait"},
};

} // namespace

const char* state_name(const Task* task) {
    // A waiting task whose priority is not in WAITS falls through to STATES and is named
    // "phase_wait".
    if (task->update == phase_wait)
        for (const auto& wait : WAITS)
            if (wait.priority == task->priority) return wait.name;
    // The names are string literals, so callers may keep the pointer and must not free it.
    for (const auto& state : STATES)
        if (state.update == task->update) return state.name;
    return "unknown";
}
