/*
 * Supplies the tick hooks for two ways of running: live play, and a key script replayed on its own
 * clock. play_mode_play or play_mode_replay sets the state, and play_mode_hooks then picks the
 * functions by it, so it must be called after them. The input hook runs before a tick and may hold
 * it back; after_tick follows the game's step.
 */
#include "shell/play_modes.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "records/ghost.h"
#include "records/records_session.h"
#include "records/retry.h"
#include "run/tick_clock.h"
#include "shell/title_menu.h"

#include <cstdio>

namespace {

int g_start_stage;
bool g_space_pending; // a practice start presses Space at the title once
bool g_replay_mode;
KeyScript g_script;
KeyCursor g_cursor;
uint64_t g_played; // ticks of the script played so far
uint32_t g_clock;  // the replay's clock

bool play_input(TickInput* input) {
    input->clock_ms = retry_clock(input->clock_ms);
    title_menu_input(input);
    if (g_space_pending && root_update() == title_wait) {
        // Added after title_menu_input has run, so the title menu does not see this press.
        input->keys |= KEY_BIT_SPACE;
        g_space_pending = false;
    }
    return true;
}

bool replay_input(TickInput* input) {
    // UINT64_MAX marks an end already announced; later calls hold the tick back without printing
    // again.
    if (g_played == g_script.total_ticks || g_played == UINT64_MAX) {
        if (g_played != UINT64_MAX) {
            // A window nobody sees (SDL's dummy driver) closes at once.
            const bool seen = platform_window_seen();
            const std::string& last = g_records.last_clear;
            std::fprintf(stderr, "skyframe: the replay is over%s%s%s\n", last.empty() ? "" : " (",
                         last.c_str(),
                         last.empty() ? (seen ? "; Escape closes the window" : "")
                                      : (seen ? "); Escape closes the window" : ")"));
            if (!seen) platform_post_close();
        }
        g_played = UINT64_MAX; // said once
        return false;
    }
    // The first tick takes the machine's clock and later ones add exactly TICK_MS, so a late frame
    // does not alter the replay.
    g_clock = g_played++ ? g_clock + TICK_MS : input->clock_ms;
    const uint8_t keys = next_keys(&g_cursor);
    // Escape in the script closes the window and is taken out of the keys the tick gets.
    if (keys & KEY_BIT_ESCAPE) platform_post_close();
    *input = {g_clock, (uint8_t)(keys & ~KEY_BIT_ESCAPE)};
    return true;
}

void after_tick(const TickInput& input, TaskFn before, TaskFn after) {
    apply_start_stage(before, after, g_start_stage);
    records_session_tick(input, before, after);
    ghost_follow(before, after);
    if (!g_replay_mode) retry_follow(input, before, after);
}

} // namespace

void play_mode_play(int start_stage) {
    g_start_stage = start_stage;
    g_space_pending = start_stage != 0;
    g_replay_mode = false;
    retry_reset();
}

void play_mode_replay(const KeyScript& script, int start_stage) {
    g_start_stage = start_stage;
    g_space_pending = false;
    g_script = script;
    // The cursor points into the global copy, so the caller's script need not outlive this call.
    g_cursor = key_cursor(&g_script);
    g_replay_mode = true;
    g_played = 0;
}

ShellTickHooks play_mode_hooks() {
    return {g_replay_mode ? replay_input : play_input, after_tick, records_session_keep,
            g_replay_mode ? nullptr : retry_attempt};
}
