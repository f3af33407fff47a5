#include "shell/shell.h"

#include "display/display.h"
#include "display/plate.h"
#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/root.h"
#include "platform/platform.h"
#include "records/ghost.h"
#include "records/race_overlay.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"
#include "run/stage_pack.h"
#include "run/tick_clock.h"
#include "shell/aim_line.h"
#include "shell/game_speed.h"
#include "shell/stage_choice.h"
#include "shell/title_menu.h"
#include "sound/sound.h"

#include <chrono>
#include <string>

namespace {
// How long a paused loop sleeps when no event comes; the game's clock stands still meanwhile.
constexpr uint32_t PAUSED_WAIT_MS = 1000;

// The game's clock at which the last tick began.
uint32_t g_last_tick;
// The game's clock: the machine's (pauses taken out) at the chosen speed.
SpeedClock g_speed;
// fire = toggle: whether Space was down on the last tick, and whether the game is firing.
bool g_space_was;
bool g_firing;
// Once the player has stepped the speed, the paused picture says it even at full speed.
bool g_speed_shown;
constexpr int SPEED_PLATE_CENTRE_Y = 440; // near the bottom, below the pause plate
// From window creation to the shutdown; a destroyed window gets no more requests.
bool g_window_open;
// From a pause to its end no tick runs, and the last frame stays with the plate over it.
bool g_paused;
ShellTickHooks g_hooks;

// The notice shown over the frames (null for none) and the moment it goes. It is timed on the
// machine's own clock, which runs on through pauses, and never reaches the game.
const char* g_notice;
std::chrono::steady_clock::time_point g_notice_until;
constexpr std::chrono::milliseconds NOTICE_TIME{1500};
constexpr int NOTICE_CENTRE_Y = 36; // near the top, clear of the pause plate
// The notices' words: the sound switched, a pad come or gone.
const char* const SOUND_OFF_TEXT = "SOUND OFF";
const char* const SOUND_ON_TEXT = "SOUND ON";
const char* const PAD_IN_TEXT = "GAMEPAD CONNECTED";
const char* const PAD_OUT_TEXT = "GAMEPAD UNPLUGGED";
const char* const GHOST_OFF_TEXT = "GHOST OFF";
const char* const GHOST_BEST_TEXT = "GHOST OF YOUR BEST";
const char* const GHOST_SOLVER_TEXT = "GHOST OF THE SOLVER";

uint32_t game_clock() {
    return speed_clock_read(g_speed, platform_clock());
}

// Over every frame as it is shown: the aim line, the ghost, the keys and the timer (each when
// turned on), the paused game's speed (when slowed or stepped), the set of stages below the
// title's picture, then the notice.
void draw_shell_overlay(uint8_t* pixels, int32_t pitch) {
    if (platform_preferences().aim) draw_aim_line(pixels, pitch);
    draw_race_overlay(pixels, pitch);
    if (g_paused && (g_speed_shown || g_speed.percent != FULL_SPEED)) {
        const std::string line = "SPEED " + std::to_string(g_speed.percent) + " % — S to change";
        draw_plate(pixels, pitch, line.c_str(), SPEED_PLATE_CENTRE_Y);
    }
    if (title_menu_shown())
        draw_title_menu(pixels, pitch);
    else if (stage_choice_shown())
        draw_set_line(pixels, pitch);
    if (g_notice) draw_plate(pixels, pitch, g_notice, NOTICE_CENTRE_Y);
}

// The pause plate over the last frame, where it hides neither the balloon nor its nozzle.
void show_paused() {
    PictureBox balloon;
    show_pause_plate(live_balloon_box(&balloon) ? &balloon : nullptr);
}

// S while paused: one step slower, or back to full speed after the slowest.
void step_speed() {
    shell_set_speed(next_game_speed(g_speed.percent));
    g_speed_shown = true;
    show_paused();
}

// Shown at once when paused; during play the next tick's frame brings it.
void show_notice(const char* text) {
    g_notice = text;
    g_notice_until = std::chrono::steady_clock::now() + NOTICE_TIME;
    if (g_paused) present_frame();
}

// Gone once its time is up, and from the paused picture too.
void expire_notice() {
    if (!g_notice || std::chrono::steady_clock::now() < g_notice_until) return;
    g_notice = nullptr;
    if (g_paused && g_window_open) present_frame();
}

// Milliseconds until the notice goes, for a paused loop's wait; `longest` when there is none.
uint32_t notice_left_ms(uint32_t longest) {
    if (!g_notice) return longest;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          g_notice_until - std::chrono::steady_clock::now())
                          .count() +
                      1;
    return left < 1 ? 1 : left < (int64_t)longest ? (uint32_t)left : longest;
}

// What creating the window does: nothing is loaded yet.
void clear_tables() {
    for (SpriteSlot& slot : g_sprites)
        slot.surface = nullptr;
    for (SoundBuffer*& entry : g_sounds)
        entry = nullptr;
}

// Tasks first, so their cleanup functions still find the display and the sound device.
void shut_down() {
    g_window_open = false;
    g_notice = nullptr;
    set_frame_overlay(nullptr);
    game_shutdown();
    platform_show_cursor(true);
    display_shutdown();
    sound_shutdown();
    platform_window_destroy();
}

// fire = toggle, for players who cannot hold a key: each press of Space starts or stops the
// firing, and the tick gets Space held while it goes on (the runs keep the keys as played).
void toggle_fire(TickInput* input) {
    const bool space = (input->keys & KEY_BIT_SPACE) != 0;
    if (space && !g_space_was) g_firing = !g_firing;
    g_space_was = space;
    input->keys = (uint8_t)(g_firing ? input->keys | KEY_BIT_SPACE : input->keys & ~KEY_BIT_SPACE);
}

// False when the run's hooks hold the tick back.
bool run_tick() {
    TickInput input = platform_read_input();
    input.clock_ms = speed_clock_read(g_speed, input.clock_ms);
    if (platform_preferences().fire_toggle) toggle_fire(&input);
    g_last_tick = input.clock_ms;
    if (g_hooks.input && !g_hooks.input(&input)) return false;
    platform_begin_tick(input);
    g_keys_view.keys = input.keys;
    const TaskFn before = root_update();
    game_step();
    if (g_hooks.after) g_hooks.after(input, before, root_update());
    // Shown after the hooks, so that the timer over it is this tick's.
    present_frame();
    if (g_hooks.shown) g_hooks.shown();
    return true;
}
} // namespace

bool tick_due(uint32_t now, uint32_t last_tick) {
    uint32_t elapsed = now - last_tick;
    float seconds = (float)((double)elapsed * (double)0.001f);
    return (double)seconds >= 0.05; // the game's own test of TICK_MS, kept as it has it
}

bool shell_start() {
    if (!platform_window_create("skyframe")) return false;
    g_window_open = true;
    g_paused = false;
    clear_tables();
    // A failed start leaves what it set up to the end of the process.
    if (!display_init()) {
        platform_message_box("ダイレクトドローの初期化に失敗しました", "", true);
        return false;
    }
    if (!sound_init()) {
        platform_message_box("ダイレクトサウンドの初期化に失敗しました", "", true);
        return false;
    }
    set_frame_overlay(draw_shell_overlay);
    speed_clock_start(&g_speed, platform_preferences().speed, platform_clock());
    g_speed_shown = false;
    g_space_was = g_firing = false;
    g_timer.speed = g_records.keeper.speed = g_speed.percent;
    g_last_tick = game_clock();
    platform_show_cursor(false);
    return true;
}

bool shell_handle_event(const PlatformEvent& event) {
    if (event.kind == PLATFORM_EVENT_QUIT) return false;
    if (!g_window_open) return true;
    switch (event.kind) {
    case PLATFORM_EVENT_ESCAPE:
        if (!title_menu_back()) platform_post_close();
        break;
    case PLATFORM_EVENT_CLOSE:
        shut_down();
        break;
    case PLATFORM_EVENT_PAUSE:
        g_paused = true;
        show_paused();
        break;
    case PLATFORM_EVENT_RESUME:
        g_paused = false;
        break;
    case PLATFORM_EVENT_MUTED:
        show_notice(platform_preferences().muted ? SOUND_OFF_TEXT : SOUND_ON_TEXT);
        break;
    case PLATFORM_EVENT_PAD_ADDED:
        show_notice(PAD_IN_TEXT);
        break;
    case PLATFORM_EVENT_PAD_REMOVED:
        if (!g_paused) {
            g_paused = true;
            show_paused();
        }
        show_notice(PAD_OUT_TEXT);
        break;
    case PLATFORM_EVENT_REDRAW:
        if (g_paused) present_frame();
        break;
    case PLATFORM_EVENT_TIMER:
        g_timer.shown = !g_timer.shown;
        if (g_paused) show_paused();
        break;
    case PLATFORM_EVENT_SPEED:
        if (g_paused) step_speed();
        break;
    case PLATFORM_EVENT_AIM:
        if (g_paused) {
            PlatformPreferences preferences = platform_preferences();
            preferences.aim = !preferences.aim;
            platform_set_preferences(preferences);
            show_paused();
        }
        break;
    case PLATFORM_EVENT_GHOST:
        g_ghost.mode = g_ghost.mode == GHOST_OFF ? g_ghost.chosen : GHOST_OFF;
        show_notice(g_ghost.mode == GHOST_OFF    ? GHOST_OFF_TEXT
                    : g_ghost.mode == GHOST_BEST ? GHOST_BEST_TEXT
                                                 : GHOST_SOLVER_TEXT);
        break;
    case PLATFORM_EVENT_SHOW_KEYS:
        g_keys_view.shown = !g_keys_view.shown;
        if (g_paused) present_frame();
        break;
    case PLATFORM_EVENT_RETRY:
        if (title_menu_back()) break;
        if (!g_paused && g_hooks.retry) g_hooks.retry();
        break;
    case PLATFORM_EVENT_LEFT:
    case PLATFORM_EVENT_RIGHT:
        // The title's next frame shows the set or the stage it changed to.
        if (title_menu_shown())
            title_menu_step(event.kind == PLATFORM_EVENT_LEFT ? -1 : 1);
        else if (root_update() == title_wait)
            stage_choice_step();
        break;
    default:
        break;
    }
    return true;
}

bool shell_tick_if_due() {
    expire_notice();
    if (g_paused || !tick_due(game_clock(), g_last_tick)) return false;
    return run_tick();
}

void shell_set_tick_hooks(const ShellTickHooks& hooks) {
    g_hooks = hooks;
}

void shell_set_speed(int percent) {
    speed_clock_set(&g_speed, percent, platform_clock());
    g_timer.speed = g_records.keeper.speed = g_speed.percent;
    PlatformPreferences preferences = platform_preferences();
    preferences.speed = g_speed.percent;
    platform_set_preferences(preferences);
}

void shell_set_pause_text(const char* text) {
    set_pause_plate_text(text);
}

uint32_t shell_next_tick_at() {
    // tick_due in whole ms of the game's clock
    return speed_clock_real_when(g_speed, g_last_tick + TICK_MS);
}

int shell_run() {
    if (!shell_start()) return SHELL_FAILED;

    // Every pending event before a tick is considered; between ticks the loop sleeps until
    // the next event or the moment the next tick is due, whichever comes first. While paused
    // it sleeps until the next event.
    PlatformEvent event;
    for (;;) {
        bool got = platform_poll_event(&event);
        if (!got && g_paused) {
            expire_notice();
            got = platform_wait_event_until(&event,
                                            platform_clock() + notice_left_ms(PAUSED_WAIT_MS));
        } else if (!got && !shell_tick_if_due()) {
            got = platform_wait_event_until(&event, shell_next_tick_at());
        }
        if (got && !shell_handle_event(event)) return SHELL_CLOSED;
    }
}
