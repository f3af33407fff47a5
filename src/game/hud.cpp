/*
 * Draws the time and lives during play and the banners once a stage is decided, and ends a stage
 * whose time has run out. The root task swaps the HUD task's update for a banner after a miss, and
 * creates a new task for the banner after a clear. Time left is derived from phase_tick, which the
 * root restarts when play ends, so the clear banners read the frozen value from stage_time_left
 * instead.
 */
#include "game/hud.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/stage.h"
#include "media/font_layout.h"
#include "media/screen_size.h"
#include "platform/platform.h"
#include "sound/sound.h"

#include <algorithm>
#include <cstring>

namespace {

void draw_time(int32_t seconds) {
    blit_sprite(TIME_LABEL_AT.x, TIME_LABEL_AT.y, &g_sprites[SPRITE_TIME_LABEL], 0, 0, 230, 80);
    draw_digits(TIME_DIGITS_AT, 3, seconds);
}

// The seconds frozen at the goal of the current stage.
int32_t cleared_time(const GameRecord* game) {
    // Stages count from 1 and the array from 0; a stage outside the range shows 0 instead of
    // reading past the array.
    if (game->stage < 1 || game->stage > MAX_STAGES) return 0;
    return game->stage_time_left[game->stage - 1];
}

} // namespace

void draw_digits(ScreenPoint at, int digits, int32_t value) {
    draw_number(at.x, at.y, 40, 54, digits, value, &g_sprites[SPRITE_DIGITS]);
}

void draw_centred(int y, const char* text) {
    // The cast keeps the sum signed, so a text wider than the screen starts at a negative x.
    const int x = SCREEN_WIDTH / 2 - (int)std::strlen(text) * FONT_CELL / 2;
    draw_text(x, y, text, &g_sprites[SPRITE_FONT]);
}

int32_t time_left(const GameRecord* game) {
    // Only whole seconds count: with a limit of 100, 1999 ms after the start still leaves 99.
    uint32_t seconds = (platform_tick_count() - game->phase_tick) / 1000;
    // In 64 bits: a stage file's most negative limit less the seconds played stays negative.
    return (int32_t)std::max<int64_t>((int64_t)game->time_limit - seconds, INT32_MIN);
}

void draw_lives(int32_t lives) {
    blit_sprite(LIVES_LABEL_AT.x, LIVES_LABEL_AT.y, &g_sprites[SPRITE_LIVES_LABEL], 0, 0, 100, 45);
    draw_digits(LIVES_DIGITS_AT, lives < 10 ? 1 : 2, lives);
}

void hud_play(Task* task) {
    GameRecord* game = owner_game(task);
    // A late tick may find the time already below zero; it shows as 000.
    if (g_draw_frames) draw_time(std::max(time_left(game), 0));
    // Zero already ends the stage. Only the outcome is set here; play_watch, last in the tick,
    // acts on it.
    if (time_left(game) <= 0) {
        game->outcome = OUTCOME_TIME_OVER;
        // The burst counts from 0, as after every other miss.
        if (game->player_task) record_of<PlayerRecord>(game->player_task)->shot_tick = 0;
    }
    int32_t left = time_left(game);
    // The flag keeps the loop from restarting each tick; stage_setup clears it for the next stage.
    if (left >= 0 && left <= 10 && !game->hurry_playing) {
        game->hurry_playing = 1;
        play_sound_looping(g_sounds[SOUND_HURRY]);
    }
    if (g_draw_frames) draw_lives(game->lives);
}

void banner_stage_clear(Task* task) {
    if (!g_draw_frames) return;
    GameRecord* game = owner_game(task);
    draw_time(cleared_time(game));
    draw_lives(game->lives);
    draw_centred(BANNER_Y, "STAGE CLEAR");
}

void banner_game_clear(Task* task) {
    if (!g_draw_frames) return;
    GameRecord* game = owner_game(task);
    draw_time(cleared_time(game));
    draw_lives(game->lives);
    draw_centred(BANNER_Y, "GAME CLEAR");
}

void banner_miss(Task* task) {
    if (!g_draw_frames) return;
    draw_lives(owner_game(task)->lives);
    draw_centred(BANNER_Y, "MISS!!");
}

void banner_time_over(Task* task) {
    if (!g_draw_frames) return;
    draw_lives(owner_game(task)->lives);
    draw_centred(BANNER_Y, "TIME OVER!");
}

void banner_game_over(Task* task) {
    if (!g_draw_frames) return;
    draw_lives(owner_game(task)->lives);
    draw_centred(BANNER_Y, "GAME OVER!");
}
