#include "game/flow.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/balloon.h"
#include "game/hud.h"
#include "game/keys.h"
#include "game/map.h"
#include "game/phase_wait.h"
#include "game/stage.h"
#include "game/title.h"
#include "platform/platform.h"
#include "sound/sound.h"

CountdownFlags g_countdown;
int32_t g_stage_count = MAX_STAGES;
KeyState g_title_space;

namespace {

uint32_t elapsed(const GameRecord* game) {
    return platform_tick_count() - game->phase_tick;
}

void start_phase_clock(GameRecord* game) {
    game->phase_tick = platform_tick_count();
}

void reload_sprite(int slot, const char* path) {
    release_sprite(&g_sprites[slot]);
    load_sprite(&g_sprites[slot], path);
}

void reload_sound(int n) {
    release_sound(&g_sounds[n]);
    load_wave(&g_sounds[n], sound_files[n]);
}

// A task of the root's; null when the pool is full, and every caller copes with that.
Task* create_owned(Task* root, TaskFn update, TaskFn cleanup, int32_t priority) {
    Task* task = task_create(update, cleanup, priority);
    if (task) task->owner = root;
    return task;
}

// Nothing carries over into the next game: the enemy list goes, then every field is zeroed.
void clear_record(Task* root) {
    free_enemy_list(root);
    task_clear_work(root);
}

void stop_hurry(const GameRecord* game) {
    if (game->hurry_playing) stop_sound(g_sounds[SOUND_HURRY]);
}

// The stage label panel with the stage number and time limit, over the white fill.
void draw_intro(const GameRecord* game) {
    if (!g_draw_frames) return;
    blit_sprite(INTRO_PANEL_AT.x, INTRO_PANEL_AT.y, &g_sprites[SPRITE_STAGE_LABEL], 0, 0, 380, 126);
    if (game->stage >= 10)
        draw_digits(INTRO_STAGE_TWO_DIGITS_AT, 2, game->stage);
    else
        draw_digits(INTRO_STAGE_AT, 1, game->stage);
    draw_digits(INTRO_TIME_LIMIT_AT, 3, game->time_limit);
    draw_text(LOADING_AT.x, LOADING_AT.y, "NOWLOADING", &g_sprites[SPRITE_FONT]);
}

bool in_ready_window(uint32_t e) {
    return e < 500 || (e >= 1000 && e < 1500) || (e >= 2000 && e < 2500);
}

// At most one beep a tick: a late tick plays only the next beep still owed.
void ready_beep(uint32_t e) {
    bool* played = g_countdown.beep_played;
    int beep = -1;
    if (!played[0])
        beep = 0;
    else if (!played[1] && e >= 1000)
        beep = 1;
    else if (!played[2] && e >= 2000)
        beep = 2;
    if (beep < 0) return;
    play_sound(g_sounds[SOUND_READY]);
    played[beep] = true;
}

void handle_goal(Task* root, GameRecord* game) {
    stop_hurry(game);
    game->stage_time_left[game->stage - 1] = time_left(game);
    if (game->hud_task) task_kill(game->hud_task);
    game->hud_task = nullptr;
    start_phase_clock(game);
    set_palette_entry(PALETTE_LIVE_ACCENT, 0, 128, 255);
    root->update = game->stage == g_stage_count ? game_clear_wait : stage_clear_wait;
}

void handle_burst(Task* root, GameRecord* game) {
    stop_hurry(game);
    play_sound(g_sounds[SOUND_MISS]);
    if (game->player_task) game->player_task->update = idle;
    if (game->balloon_task) game->balloon_task->update = balloon_burst;
    start_phase_clock(game);
    set_palette_entry(PALETTE_LIVE_ACCENT, 255, 255, 0);
    TaskFn banner;
    if (game->lives == 0) {
        banner = banner_game_over;
        root->update = game_over_wait;
    } else {
        banner = game->outcome == OUTCOME_MISS ? banner_miss : banner_time_over;
        root->update = miss_wait;
    }
    if (game->hud_task) game->hud_task->update = banner;
}

// The clear banner takes the HUD's place from the first tick of the waiting state.
void show_clear_banner(Task* root, GameRecord* game, TaskFn banner) {
    if (!game->hud_task) game->hud_task = create_owned(root, banner, nullptr, PRIORITY_HUD);
}

void back_to_title(Task* root) {
    task_kill_all_but_root(PRIORITY_ROOT);
    clear_record(root);
    root->update = title_setup;
}

} // namespace

void title_setup(Task* root) {
    load_palette("bmp\\palette.bmp");
    for (int slot = 0; slot < TITLE_SPRITE_COUNT; ++slot)
        reload_sprite(slot, title_sprite_files[slot]);
    for (int n = 0; n < SOUND_COUNT; ++n)
        reload_sound(n);
    create_owned(root, title_backdrop, nullptr, PRIORITY_TITLE_BACKDROP);
    create_owned(root, title_bob, nullptr, PRIORITY_TITLE_LOGO);
    root->update = title_wait;
}

void title_wait(Task* root) {
    poll_key(KEY_SPACE, &g_title_space);
    if (g_title_space != KEY_STATE_PRESSED) return;
    task_kill_all_but_root(PRIORITY_ROOT);
    clear_record(root);
    GameRecord* game = root_game(root);
    game->stage = 1;
    game->lives = 5;
    root->update = stage_setup;
}

void stage_setup(Task* root) {
    GameRecord* game = root_game(root);
    // The other tasks were swept at the end of the last tick: this tick's frame is already white.
    g_fill_value = 0xFFFFFF;
    if (g_draw_frames) clear_back_buffer();
    game->phase = PHASE_INTRO;
    game->hurry_playing = 0;
    reload_sprite(SPRITE_STAGE_LABEL, stage_sprite_files[SPRITE_STAGE_LABEL]);
    // The intro's four seconds count from here, so the loading in the next tick counts too.
    start_phase_clock(game);
    root->update = stage_load;
}

void stage_load(Task* root) {
    GameRecord* game = root_game(root);
    for (int slot = SPRITE_BACK; slot < STAGE_SPRITE_COUNT; ++slot)
        reload_sprite(slot, stage_sprite_files[slot]);
    set_palette_entry(PALETTE_LIVE_ACCENT, 0, 0, 0);
    set_palette_entry(PALETTE_LIVE_LIGHT, 0, 0, 0);
    // Only the root is alive here, so the pool has room; the readers still check for null.
    game->player_task = create_owned(root, phase_wait, nullptr, PRIORITY_PLAYER);
    game->map_task = create_owned(root, phase_wait, free_tiles, PRIORITY_MAP);
    game->balloon_task = create_owned(root, phase_wait, nullptr, PRIORITY_BALLOON);
    game->hud_task = create_owned(root, phase_wait, nullptr, PRIORITY_HUD);
    root->update = stage_read;
    stage_read(root);
}

// The stage tasks exist once; a file that cannot be opened is tried again on the next tick
// while the intro stays up, and the countdown never starts without a stage.
void stage_read(Task* root) {
    GameRecord* game = root_game(root);
    if (game->player_task && game->map_task && load_stage(root, game->stage)) {
        root->update = stage_intro;
        stage_intro(root);
    } else {
        draw_intro(game);
    }
}

void stage_intro(Task* root) {
    GameRecord* game = root_game(root);
    draw_intro(game);
    if (elapsed(game) < 4000) return;
    root->update = ready_countdown;
    start_phase_clock(game);
    game->phase = PHASE_READY;
    g_fill_value = 0;
}

void ready_countdown(Task* root) {
    GameRecord* game = root_game(root);
    uint32_t e = elapsed(game);
    if (in_ready_window(e)) {
        if (g_draw_frames) blit_sprite(206, 209, &g_sprites[SPRITE_READY], 0, 0, 227, 62);
        ready_beep(e);
    }
    if (e >= 3000 && e < 4000) {
        if (g_draw_frames) blit_sprite(206, 209, &g_sprites[SPRITE_READY], 0, 63, 227, 119);
        if (!g_countdown.go_played) {
            play_sound(g_sounds[SOUND_GO]);
            g_countdown.go_played = true;
        }
    }
    if (e < 4000) return;
    g_countdown = CountdownFlags{};
    // Play begins: the time left counts from here.
    start_phase_clock(game);
    root->update = play_watch;
    game->phase = PHASE_PLAY;
    set_palette_entry(PALETTE_LIVE_LIGHT, 0, 128, 255);
}

// Runs last in the tick, so it sees whatever outcome the player, enemies, shots or HUD set.
void play_watch(Task* root) {
    GameRecord* game = root_game(root);
    if (game->outcome == OUTCOME_GOAL)
        handle_goal(root, game);
    else if (game->outcome == OUTCOME_MISS || game->outcome == OUTCOME_TIME_OVER)
        handle_burst(root, game);
}

void stage_clear_wait(Task* root) {
    GameRecord* game = root_game(root);
    show_clear_banner(root, game, banner_stage_clear);
    if (elapsed(game) < 3000) return;
    game->outcome = OUTCOME_NONE;
    game->stage += 1;
    task_kill_all_but_root(PRIORITY_ROOT);
    root->update = stage_setup;
}

void game_clear_wait(Task* root) {
    GameRecord* game = root_game(root);
    show_clear_banner(root, game, banner_game_clear);
    if (elapsed(game) < 3000) return;
    back_to_title(root);
}

void miss_wait(Task* root) {
    GameRecord* game = root_game(root);
    if (elapsed(game) < 4000) return;
    if (game->hud_task) task_kill(game->hud_task);
    game->hud_task = nullptr;
    root->update = continue_prompt;
    start_phase_clock(game);
}

// The continue prompt counts down from 9 and gives up once 9 seconds have passed, when the
// count shows 0 (a late tick past them shows 0 too).
void continue_prompt(Task* root) {
    constexpr uint32_t PROMPT_SECONDS = 9;
    GameRecord* game = root_game(root);
    const uint32_t seconds = elapsed(game) / 1000;
    const uint32_t left = seconds >= PROMPT_SECONDS ? 0 : PROMPT_SECONDS - seconds;
    const char digit[2] = {(char)('0' + left), '\0'};
    if (g_draw_frames) {
        draw_lives(game->lives);
        draw_centred(BANNER_Y, "CONTINUE?");
        draw_centred(COUNT_Y, digit);
    }

    // Fresh states every tick: a key that is down continues, however long it has been held.
    KeyState up = KEY_STATE_UP, down = KEY_STATE_UP, space = KEY_STATE_UP;
    poll_key(KEY_UP, &up);
    poll_key(KEY_DOWN, &down);
    poll_key(KEY_SPACE, &space);
    if (up != KEY_STATE_UP || down != KEY_STATE_UP || space != KEY_STATE_UP) {
        game->outcome = OUTCOME_NONE;
        task_kill_all_but_root(PRIORITY_ROOT);
        game->lives -= 1;
        root->update = stage_setup;
    } else if (seconds >= PROMPT_SECONDS) {
        back_to_title(root);
    }
}

void game_over_wait(Task* root) {
    if (elapsed(root_game(root)) < 3000) return;
    back_to_title(root);
}

void free_enemy_list(Task* root) {
    release_enemy_list(root_game(root));
}
