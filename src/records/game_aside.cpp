/*
 * Moves the game's state out into a GameAside and back: a snapshot for the state, plain copies for
 * the picture and sound tables. The two functions work as a pair on the same GameAside.
 */
#include "records/game_aside.h"

#include "game/game_state.h"
#include "game/root.h"
#include "game/snapshot.h"

#include <cstring>

void put_game_aside(GameAside* a) {
    a->snapshot.resize(snapshot_max_bytes());
    snapshot_save(a->snapshot.data());
    std::memcpy(a->sprites, g_sprites, sizeof g_sprites);
    // The saved copy alone now holds these pictures, so releasing the unseen game's slots later
    // does not touch them.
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
    game_state_reset();
}

void take_game_back(GameAside* a) {
    game_shutdown();
    // Must come before the saved tables are copied back, or the handles the unseen game loaded
    // would be overwritten unreleased.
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
