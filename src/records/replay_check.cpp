#include "records/replay_check.h"

#include "display/display.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "game/snapshot.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "run/scripted_tick.h"
#include "run/tick_clock.h"
#include "sound/sound.h"

#include <cstring>
#include <vector>

namespace {

// The stages the run played, and whether the check's game read another text for one of them.
const std::vector<std::string>* g_played;
bool g_read_other;

void compare_with_played(int stage, const std::string& text) {
    if (stage >= 1 && (size_t)stage <= g_played->size() && (*g_played)[stage - 1] != text)
        g_read_other = true;
}

// What the check's game must not touch of the game in play: its loaded pictures and sounds
// (which a fresh start reloads) and the tick's input.
struct Aside {
    std::vector<uint8_t> snapshot;
    SpriteSlot sprites[SPRITE_SLOTS];
    SoundBuffer* sounds[SOUND_ENTRIES];
    TickInput input;
    bool draw_frames;
};

void put_aside(Aside* a) {
    a->snapshot.resize(snapshot_max_bytes());
    snapshot_save(a->snapshot.data());
    std::memcpy(a->sprites, g_sprites, sizeof g_sprites);
    std::memset((void*)g_sprites, 0, sizeof g_sprites);
    std::memcpy(a->sounds, g_sounds, sizeof g_sounds);
    std::memset((void*)g_sounds, 0, sizeof g_sounds);
    a->input.clock_ms = platform_tick_count();
    a->input.keys = 0;
    for (int key : TICK_KEYS)
        if (platform_key_down(key)) a->input.keys |= key_bit(key);
    a->draw_frames = g_draw_frames;
    g_draw_frames = false;
    g_play_sounds = false;
}

void take_back(Aside* a) {
    game_shutdown();
    for (SpriteSlot& slot : g_sprites)
        release_sprite(&slot);
    for (SoundBuffer*& entry : g_sounds)
        release_sound(&entry);
    std::memcpy((void*)g_sprites, a->sprites, sizeof g_sprites);
    std::memcpy((void*)g_sounds, a->sounds, sizeof g_sounds);
    snapshot_restore(a->snapshot.data());
    g_draw_frames = a->draw_frames;
    g_play_sounds = true;
    platform_begin_tick(a->input);
}

} // namespace

bool replay_proves(const KeptRun& run, const std::vector<std::string>& stages) {
    const KeptReplay& r = run.replay;
    const bool game = run.kind == KEPT_GAME;
    Aside aside;
    put_aside(&aside);
    g_played = &stages;
    g_read_other = false;
    const StageReadWatcher watcher = watch_stage_reads(compare_with_played);
    game_state_reset();
    KeyCursor cursor = key_cursor(&r.keys);
    ScriptedClock clock = {aside.input.clock_ms, TICK_MS};
    uint64_t play_start = 0, game_start = 0;
    bool proven = false;
    for (uint64_t tick = 1; tick <= r.goal_tick; ++tick) {
        const auto [before, after] = run_scripted_tick(&clock, next_keys(&cursor), r.start_stage);
        if (before == after) continue;
        if (before == title_wait) game_start = tick;
        if (after == play_watch) play_start = tick;
        if (after != stage_clear_wait && after != game_clear_wait) continue;
        const int stage = root_game(live_root())->stage;
        if (tick == r.goal_tick)
            proven = game ? after == game_clear_wait && tick - game_start == run.ticks
                          : stage == run.stage && tick - play_start == run.ticks;
    }
    take_back(&aside);
    watch_stage_reads(watcher);
    return proven && !g_read_other;
}
