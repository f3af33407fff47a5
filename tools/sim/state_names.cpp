/*
 * Turns a task's update function into a printable name by searching a constant table of function
 * and name pairs, comparing addresses.
 */
#include "state_names.h"

#include "game/balloon.h"
#include "game/enemy.h"
#include "game/flow.h"
#include "game/hud.h"
#include "game/map.h"
#include "game/player.h"
#include "game/popup.h"
#include "game/records.h"
#include "game/shot.h"
#include "game/title.h"

namespace {

// The name is made from the same token as the address, so renaming a function cannot leave an old
// name behind.
#define STATE(fn)                                                                                  \
    { fn, #fn }
// A new update function needs its own line here, or its tasks print as "unknown". The order does
// not affect the result as long as no function is listed twice.
constexpr struct {
    TaskFn update;
    const char* name;
} STATES[] = {
    STATE(title_setup),
    STATE(title_wait),
    STATE(stage_setup),
    STATE(stage_load),
    STATE(stage_read),
    STATE(stage_intro),
    STATE(ready_countdown),
    STATE(play_watch),
    STATE(stage_clear_wait),
    STATE(game_clear_wait),
    STATE(miss_wait),
    STATE(continue_prompt),
    STATE(game_over_wait),
    STATE(title_backdrop),
    STATE(title_bob),
    STATE(player_wait),
    STATE(player_control),
    STATE(player_goal_spin),
    STATE(player_goal_rise),
    STATE(map_wait),
    STATE(map_scroll),
    STATE(map_frozen),
    STATE(enemy_wait),
    STATE(enemy_run),
    STATE(shot_fly),
    STATE(balloon_wait),
    STATE(balloon_draw),
    STATE(balloon_burst),
    STATE(hud_wait),
    STATE(hud_play),
    STATE(banner_stage_clear),
    STATE(banner_game_clear),
    STATE(banner_miss),
    STATE(banner_time_over),
    STATE(banner_game_over),
    STATE(popup_fly),
    STATE(idle),
};
#undef STATE

} // namespace

// The result is a string literal: it is never null, stays valid for the whole run and must not be
// freed.
const char* update_name(TaskFn update) {
    for (const auto& state : STATES)
        if (state.update == update) return state.name;
    return "unknown";
}
