// The SDL2 backend's window: the clock that stops while paused, the keys a tick reads (the
// keyboard's, latched between ticks, and the pads'), the events as the game sees them (close,
// Escape, the pause, mute and the timer's key, Alt+Enter's full screen, a lost focus), the wait
// for the next tick, the window's icon and size, the cursor and the message boxes.
#include "media/screen_size.h"
#include "platform/key_latch.h"
#include "platform/pause_clock.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

const Clock::time_point g_clock_origin = Clock::now();
SDL_Window* g_window;
bool g_video_started;
bool g_windowed_size_set;
// The window's place and size before Alt+Enter made it as large as the display itself, given
// back when it leaves full screen; w is 0 when it was not made so.
SDL_Rect g_windowed;
// The game's clock stops while paused; the keys a tick reads keep the taps between ticks.
PauseClock g_pause;
KeyLatch g_latch;
// While the shell's options screen is open its keys and buttons are the screen's.
bool g_menu_mode;
// Our own event type: code 0 a close request, 1 the window is gone.
Uint32 g_shell_event = (Uint32)-1;

enum : Sint32 { SHELL_CLOSE = 0, SHELL_QUIT = 1 };

int64_t ms_since_origin() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_clock_origin)
        .count();
}

uint32_t real_tick_count() {
    return (uint32_t)ms_since_origin();
}

// The action whose keys give the game's key, and the other way round.
int action_of(int virtual_key) {
    switch (virtual_key) {
    case KEY_UP:
        return ACTION_UP;
    case KEY_DOWN:
        return ACTION_DOWN;
    case KEY_SPACE:
        return ACTION_FIRE;
    default:
        return -1;
    }
}

int virtual_key_of(int action) {
    for (int key : TICK_KEYS)
        if (action >= 0 && action_of(key) == action) return key;
    return 0;
}

bool held_now(int virtual_key) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    auto down = [&](SDL_Scancode code) { return code < count && state[code] != 0; };
    if (virtual_key == KEY_ESCAPE) return down(SDL_SCANCODE_ESCAPE);
    const int action = action_of(virtual_key);
    if (action < 0) return false;
    const ActionKeys& keys = key_bindings().action[action];
    for (int i = 0; i < keys.count; ++i)
        if (down(SDL_GetScancodeFromKey(keys.codes[i]))) return true;
    return sdl_pad_held(virtual_key);
}

// The pause key, a pad's Start, a lost focus and a pad unplugged stop the game's clock; only
// the pause key and Start start it again, and taps made while paused are forgotten.
PlatformEventKind pause() {
    if (g_pause.paused) return PLATFORM_EVENT_OTHER;
    pause_clock_pause(&g_pause, real_tick_count());
    sdl_audio_pause(true);
    return PLATFORM_EVENT_PAUSE;
}

PlatformEventKind toggle_pause() {
    if (!g_pause.paused) return pause();
    pause_clock_resume(&g_pause, real_tick_count());
    sdl_audio_pause(false);
    key_latch_forget(&g_latch);
    return PLATFORM_EVENT_RESUME;
}

// The first time the window leaves full screen it gets the largest whole multiple of 640x480
// that fits the desktop; after that SDL keeps whatever size the player gave it.
void fit_windowed_size() {
    if (g_windowed_size_set) return;
    g_windowed_size_set = true;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(g_window), &usable) != 0) return;
    int top, left, bottom, right;
    if (SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int scale_x = (usable.w - left - right) / SCREEN_WIDTH;
    int scale_y = (usable.h - top - bottom) / SCREEN_HEIGHT;
    int scale = scale_x < scale_y ? scale_x : scale_y;
    if (scale < 1) scale = 1;
    SDL_SetWindowSize(g_window, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
    SDL_SetWindowPosition(g_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// SDL lays the picture out for the whole display at once, and a window manager makes the window
// that large (and gives its place back after). A window without a manager's borders may have no
// manager at all, which would leave it as it was and the picture cropped: it is made as large as
// the display first, as at its creation, and its place kept.
void cover_display_unmanaged() {
    int top = -1, left = -1, bottom = -1, right = -1;
    SDL_Rect display;
    g_windowed = {};
    if (SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right != 0 ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(g_window), &display) != 0)
        return;
    SDL_GetWindowPosition(g_window, &g_windowed.x, &g_windowed.y);
    SDL_GetWindowSize(g_window, &g_windowed.w, &g_windowed.h);
    SDL_SetWindowPosition(g_window, display.x, display.y);
    SDL_SetWindowSize(g_window, display.w, display.h);
}

// Alt+Enter: full screen or a resizable window; the renderer scales the same picture into either.
void toggle_full_screen() {
    if (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(g_window, 0);
        fit_windowed_size();
        if (g_windowed.w) {
            SDL_SetWindowSize(g_window, g_windowed.w, g_windowed.h);
            SDL_SetWindowPosition(g_window, g_windowed.x, g_windowed.y);
        }
    } else {
        cover_display_unmanaged();
        SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    sdl_display_redraw_all();
    platform_note_full_screen(SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN);
}

bool is_alt_enter(const SDL_KeyboardEvent& key) {
    return !key.repeat && (key.keysym.mod & KMOD_ALT) &&
           (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER);
}

PlatformEventKind window_event_kind(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return PLATFORM_EVENT_CLOSE;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return pause();
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        sdl_display_redraw_all();
        return PLATFORM_EVENT_REDRAW;
    default:
        return PLATFORM_EVENT_OTHER;
    }
}

// The shell's keys: the timer, the ghost, a practice retry, the keys shown.
constexpr struct {
    SDL_Scancode code;
    PlatformEventKind kind;
} SHELL_KEYS[] = {
    {SDL_SCANCODE_T, PLATFORM_EVENT_TIMER},   {SDL_SCANCODE_G, PLATFORM_EVENT_GHOST},
    {SDL_SCANCODE_R, PLATFORM_EVENT_RETRY},   {SDL_SCANCODE_I, PLATFORM_EVENT_SHOW_KEYS},
    {SDL_SCANCODE_LEFT, PLATFORM_EVENT_LEFT}, {SDL_SCANCODE_RIGHT, PLATFORM_EVENT_RIGHT},
    {SDL_SCANCODE_O, PLATFORM_EVENT_OPTIONS},
};

// The options screen's keys: what each means there, and its name for a new binding.
PlatformEventKind menu_key(const SDL_KeyboardEvent& key, PlatformEvent* event) {
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_UP:
        event->menu = MENU_UP;
        break;
    case SDL_SCANCODE_DOWN:
        event->menu = MENU_DOWN;
        break;
    case SDL_SCANCODE_LEFT:
        event->menu = MENU_LEFT;
        break;
    case SDL_SCANCODE_RIGHT:
        event->menu = MENU_RIGHT;
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        event->menu = MENU_OK;
        break;
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_O:
        event->menu = MENU_BACK;
        break;
    default:
        break;
    }
    event->key = SDL_GetKeyName(key.keysym.sym);
    return PLATFORM_EVENT_MENU;
}

// Escape, the pause and mute keys, the shell's keys (S and A while paused) and Alt+Enter belong to
// the window; the game's keys are latched.
PlatformEventKind key_down_kind(const SDL_KeyboardEvent& key, PlatformEvent* event) {
    if (key.keysym.scancode == SDL_SCANCODE_ESCAPE) return PLATFORM_EVENT_ESCAPE;
    if (key.repeat) return PLATFORM_EVENT_OTHER;
    // The picture is shown again at the new size; a viewer waiting for a key goes on waiting.
    if (is_alt_enter(key)) {
        if (g_window) toggle_full_screen();
        return PLATFORM_EVENT_REDRAW;
    }
    const SDL_Scancode code = key.keysym.scancode;
    const bool modifier = code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI;
    if (g_menu_mode) return modifier ? PLATFORM_EVENT_OTHER : menu_key(key, event);
    const int action = key_action_of(key.keysym.sym);
    if (action == ACTION_PAUSE) return toggle_pause();
    if (action == ACTION_MUTE) {
        platform_toggle_mute();
        return PLATFORM_EVENT_MUTED;
    }
    // T, G, R, I and the Left and Right arrows belong to the shell, unless the player has bound
    // them to an action.
    if (action < 0)
        for (const auto& [code, kind] : SHELL_KEYS)
            if (key.keysym.scancode == code) return kind;
    // S and A while paused step the game's speed and switch the aim line, unless bound.
    if (action < 0 && g_pause.paused && key.keysym.scancode == SDL_SCANCODE_S)
        return PLATFORM_EVENT_SPEED;
    if (action < 0 && g_pause.paused && key.keysym.scancode == SDL_SCANCODE_A)
        return PLATFORM_EVENT_AIM;
    if (!g_pause.paused) key_latch_press(&g_latch, virtual_key_of(action));
    // A modifier alone is not a key pressed (the Alt of Alt+Enter, say), unless it is bound.
    return action < 0 && modifier ? PLATFORM_EVENT_OTHER : PLATFORM_EVENT_KEY;
}

// A pad's buttons on the options screen: the D-pad and the stick move, A chooses, B and Start
// go back.
PlatformEventKind menu_button(const PadEvent& pad, PlatformEvent* event) {
    if (pad.kind == PAD_KEY && pad.button < 0)
        event->menu = pad.virtual_key == KEY_UP     ? MENU_UP
                      : pad.virtual_key == KEY_DOWN ? MENU_DOWN
                                                    : MENU_NONE;
    switch (pad.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        event->menu = MENU_UP;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        event->menu = MENU_DOWN;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        event->menu = MENU_LEFT;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        event->menu = MENU_RIGHT;
        break;
    case SDL_CONTROLLER_BUTTON_A:
        event->menu = MENU_OK;
        break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
        event->menu = MENU_BACK;
        break;
    default:
        break;
    }
    return event->menu == MENU_NONE ? PLATFORM_EVENT_OTHER : PLATFORM_EVENT_MENU;
}

// A pad unplugged pauses the game, as a lost focus does; Start pauses and resumes. While
// paused the right shoulder steps the speed and Y opens the options.
PlatformEventKind pad_event_kind(const SDL_Event& e, PlatformEvent* event) {
    const PadEvent pad = sdl_pad_event(e);
    event->pad = true;
    if (g_menu_mode && pad.kind != PAD_ADDED && pad.kind != PAD_REMOVED)
        return menu_button(pad, event);
    if (g_pause.paused && pad.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
        return PLATFORM_EVENT_SPEED;
    if (g_pause.paused && pad.button == SDL_CONTROLLER_BUTTON_Y) return PLATFORM_EVENT_OPTIONS;
    switch (pad.kind) {
    case PAD_KEY:
        if (!g_pause.paused) key_latch_press(&g_latch, pad.virtual_key);
        return PLATFORM_EVENT_KEY;
    case PAD_START:
        return toggle_pause();
    case PAD_BACK:
        return PLATFORM_EVENT_RETRY;
    case PAD_LEFT:
        return PLATFORM_EVENT_LEFT;
    case PAD_RIGHT:
        return PLATFORM_EVENT_RIGHT;
    case PAD_ADDED:
        return PLATFORM_EVENT_PAD_ADDED;
    case PAD_REMOVED:
        pause();
        return PLATFORM_EVENT_PAD_REMOVED;
    default:
        return PLATFORM_EVENT_OTHER;
    }
}

// What the game sees of an event; the rest is the backend's own business, done here.
PlatformEventKind kind_of(const SDL_Event& e, PlatformEvent* event) {
    if (e.type == g_shell_event)
        return e.user.code == SHELL_QUIT ? PLATFORM_EVENT_QUIT : PLATFORM_EVENT_CLOSE;
    switch (e.type) {
    case SDL_QUIT:
        return PLATFORM_EVENT_CLOSE;
    case SDL_WINDOWEVENT:
        return window_event_kind(e.window);
    case SDL_KEYDOWN:
        return key_down_kind(e.key, event);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return pad_event_kind(e, event);
    case SDL_RENDER_TARGETS_RESET:
        sdl_display_reset(false);
        return PLATFORM_EVENT_OTHER;
    case SDL_RENDER_DEVICE_RESET:
        sdl_display_reset(true);
        return PLATFORM_EVENT_OTHER;
    default:
        return PLATFORM_EVENT_OTHER;
    }
}

void push_shell_event(Sint32 code) {
    if (g_shell_event == (Uint32)-1) g_shell_event = SDL_RegisterEvents(1);
    SDL_Event e{};
    e.type = g_shell_event;
    e.user.code = code;
    SDL_PushEvent(&e);
}

// The game's icon, drawn on a magenta background that stays transparent. No file, no icon.
void set_icon() {
    SDL_Surface* icon = SDL_LoadBMP("icon/skyframe.bmp");
    if (!icon) return;
    SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 255, 0, 255));
    SDL_SetWindowIcon(g_window, icon);
    SDL_FreeSurface(icon);
}
} // namespace

SDL_Window* sdl_window() {
    return g_window;
}

void platform_set_menu_mode(bool on) {
    g_menu_mode = on;
}

void platform_set_full_screen(bool on) {
    if (g_window && on != ((SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0))
        toggle_full_screen();
}

uint32_t platform_clock() {
    return pause_clock_read(&g_pause, real_tick_count());
}

Clock::time_point sdl_time_of_tick(uint32_t tick) {
    int64_t now = ms_since_origin();
    int64_t at = now + (int32_t)(tick - pause_clock_read(&g_pause, (uint32_t)now));
    return g_clock_origin + std::chrono::milliseconds(at);
}

TickInput platform_read_input() {
    key_latch_begin_tick(&g_latch, held_now);
    return {platform_clock(), key_latch_bits(&g_latch)};
}

namespace {
// The quit chord held long enough: Escape, once.
bool pad_quits(PlatformEvent* event) {
    const std::optional<Clock::time_point> due = sdl_pad_quit_due();
    if (!due || Clock::now() < *due) return false;
    sdl_pad_quit_said();
    event->kind = PLATFORM_EVENT_ESCAPE;
    return true;
}
} // namespace

bool platform_poll_event(PlatformEvent* event) {
    if (pad_quits(event)) return true;
    SDL_Event e;
    // SDL_PollEvent ends each round of polls at a marker of its own; what was queued during
    // the round (Escape's close request) is pending all the same.
    if (!SDL_PollEvent(&e) &&
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1)
        return false;
    *event = {};
    event->kind = kind_of(e, event);
    return true;
}

EventWaitStep sdl_event_wait_step(Clock::time_point now, Clock::time_point due,
                                  std::optional<Clock::time_point> quit) {
    if (now >= due) return {true, 0, due};
    // Awake when the quit chord has been held long enough; once that has passed, at once.
    const Clock::time_point end = quit ? std::min(due, *quit) : due;
    if (end <= now) return {false, 0, end};
    const auto whole_ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    return {false, (int)whole_ms.count(), end};
}

bool platform_wait_event_until(PlatformEvent* event, uint32_t due_tick) {
    const Clock::time_point due = sdl_time_of_tick(due_tick);
    for (;;) {
        if (pad_quits(event)) return true;
        const EventWaitStep step = sdl_event_wait_step(Clock::now(), due, sdl_pad_quit_due());
        if (step.over) return false;
        if (step.event_ms == 0) {
            std::this_thread::sleep_until(step.wake);
            continue;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, step.event_ms)) {
            *event = {};
            event->kind = kind_of(e, event);
            return true;
        }
    }
}

void platform_post_close() {
    push_shell_event(SHELL_CLOSE);
}

bool platform_window_create(const char* title) {
    // The window's class (WM_CLASS on X11, the app id on Wayland) is its title, which the
    // desktop entry names; the sound server shows the same name.
    SDL_SetHint(SDL_HINT_APP_NAME, title);
    setenv("SDL_VIDEO_X11_WMCLASS", title, 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", title, 1);
    // Video and the game controllers (the sound opens audio). SDL_WaitEventTimeout sleeps
    // until the next event while no pad is attached, and polls every millisecond while one is.
    if (!g_video_started) {
        if (!sdl_start_video()) return false;
        g_video_started = true;
        std::atexit(SDL_Quit);
    }
    sdl_pads_start();
    // As large as the desktop at its top-left corner, so that it covers the screen even where
    // no window manager makes it full screen.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        desktop.w = SCREEN_WIDTH, desktop.h = SCREEN_HEIGHT;
    const bool full_screen = platform_preferences().full_screen;
    const Uint32 flags = (full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | SDL_WINDOW_RESIZABLE;
    // Made for OpenGL from the start: every accelerated renderer SDL has on X11 destroys a
    // window without the flag and opens another in its place, which the player sees as a flash
    // and a tool as a lost window. Where the display has no OpenGL at all, a plain window,
    // which no accelerated renderer is tried on.
    g_window = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags | SDL_WINDOW_OPENGL);
    if (!g_window) g_window = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags);
    if (!g_window) return false;
    g_windowed_size_set = false;
    g_windowed = {};
    if (!full_screen) fit_windowed_size();
    set_icon();
    return true;
}

void platform_window_destroy() {
    sdl_keep_gl_driver_for_leak_reports();
    sdl_pads_stop();
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
    push_shell_event(SHELL_QUIT);
}

bool platform_window_seen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return g_window && driver && SDL_strcmp(driver, "dummy") != 0 &&
           SDL_strcmp(driver, "offscreen") != 0;
}

void platform_show_cursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void platform_message_box(const char* text, const char* caption, bool owned) {
    platform_tell_box_watcher(text, caption);
    // Also on standard error, for a player in a terminal or without a working message box.
    bool on_stderr = false;
    const std::string cause = platform_take_cause(&on_stderr);
    std::fprintf(stderr, "skyframe: %s\n", text);
    if (!cause.empty() && !on_stderr) std::fprintf(stderr, "skyframe: %s\n", cause.c_str());
    const std::string shown = cause.empty() ? std::string(text) : text + ("\n" + cause);
    sdl_children_die_with_the_game();
    sdl_box_signals_end_the_game(true);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "Error", shown.c_str(),
                             owned ? g_window : nullptr);
    sdl_box_signals_end_the_game(false);
}
