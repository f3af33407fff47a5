#include "play.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/snapshot.h"
#include "headless_host.h"

namespace {

// Title, intro and countdown together take under 200 ticks; far more means no stage.
constexpr int MAX_WAIT_TICKS = 2000;
// No key changes sooner than three ticks after the last change.
constexpr uint64_t MIN_RUN_TICKS = 3;
constexpr int TITLE_PRESS_TICKS = (int)MIN_RUN_TICKS;

bool run_until_play(Play* play, int stage) {
    for (int i = 0; i < MAX_WAIT_TICKS; ++i) {
        const uint8_t keys = i < TITLE_PRESS_TICKS && stage ? KEY_BIT_SPACE : 0;
        append_tick(&play->script, keys);
        begin_scripted_tick(&play->clock, keys);
        if (run_game_tick(stage).after == play_watch) return true;
    }
    return false;
}

} // namespace

bool play_open() {
    // No screen shows the solver's frames: drawn (with --draw), they stay in the back buffer.
    g_present_frames = false;
    return g_headless_host.open();
}

void play_stop_drawing() {
    g_draw_frames = false;
}

void play_try_tick(uint32_t clock, uint8_t keys) {
    platform_begin_tick({clock, keys});
    game_tick();
}

void play_tick(Play* play, uint8_t keys) {
    append_tick(&play->script, keys);
    begin_scripted_tick(&play->clock, keys);
    game_tick();
}

PlayResult play_result() {
    const TaskFn state = root_update();
    if (state == play_watch) return PLAY_ON;
    if (state == stage_clear_wait || state == game_clear_wait) return PLAY_GOAL;
    return PLAY_BURST;
}

GameRecord* play_game() {
    return root_game(live_root());
}

std::vector<uint8_t> play_save() {
    // Saved once into room for the largest snapshot, then copied at its size: one pass over
    // the pool instead of a pass to measure and another to save.
    static std::vector<uint8_t> room(snapshot_max_bytes());
    size_t size = snapshot_save(room.data());
    return std::vector<uint8_t>(room.begin(), room.begin() + (ptrdiff_t)size);
}

uint32_t play_for_goal(Play* play, const std::vector<uint8_t>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        play_tick(play, keys[i]);
        PlayResult result = play_result();
        if (result == PLAY_BURST) return 0;
        if (result == PLAY_GOAL) {
            play_hold_last_keys(play);
            return (uint32_t)i + 1;
        }
    }
    return 0;
}

void play_hold_last_keys(Play* play) {
    while (play->script.runs.back().ticks < MIN_RUN_TICKS)
        play_tick(play, play->script.runs.back().keys);
}

bool play_to_stage(Play* play, int stage) {
    return run_until_play(play, stage);
}

bool play_to_next_stage(Play* play) {
    return run_until_play(play, 0);
}
