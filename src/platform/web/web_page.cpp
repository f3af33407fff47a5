// The page as the game's window: the millisecond clock and its pauses, the keys, the event
// queue, the cursor over the canvas and the message plates. Everything runs on the page's one
// thread.
#include "platform/key_latch.h"
#include "platform/pause_clock.h"
#include "platform/platform.h"
#include "platform/web/page_names.h"
#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool g_scripted;
uint32_t g_script_clock;
uint8_t g_script_keys; // KEY_BIT_*
bool g_paced;
uint32_t g_paced_clock;

// The game's clock stops while paused; the keys a tick reads keep the taps between ticks.
PauseClock g_pause;
KeyLatch g_latch;
bool g_held[256];
// The keys (KEY_BIT_*) the page's own controls hold: its touch buttons and its pads.
constexpr int PAGE_SOURCES = 2;
uint8_t g_source_keys[PAGE_SOURCES];

// Pending events, oldest first. Few can be pending at once: Escape, its close request, the
// quit, a pause; a full queue drops the newest.
constexpr int QUEUE_SIZE = 16;
PlatformEventKind g_queue[QUEUE_SIZE];
int g_queue_head;
int g_queue_count;

bool g_window;

void push_event(PlatformEventKind kind) {
    if (g_queue_count == QUEUE_SIZE) return;
    g_queue[(g_queue_head + g_queue_count) % QUEUE_SIZE] = kind;
    ++g_queue_count;
}

// The virtual-key codes the game polls, by the keyboard event's code; 0 for any other key.
int virtual_key_of(const char* code) {
    if (std::strcmp(code, "ArrowUp") == 0) return KEY_UP;
    if (std::strcmp(code, "ArrowDown") == 0) return KEY_DOWN;
    if (std::strcmp(code, "Space") == 0) return KEY_SPACE;
    if (std::strcmp(code, "Escape") == 0) return KEY_ESCAPE;
    return 0;
}

bool held_now(int virtual_key) {
    if (virtual_key <= 0 || virtual_key >= 256) return false;
    if (g_held[virtual_key]) return true;
    for (uint8_t keys : g_source_keys)
        if (keys & key_bit(virtual_key)) return true;
    return false;
}

uint32_t real_tick_count() {
    return (uint32_t)(uint64_t)web_now_ms();
}

// clang-format off
// The page's pause button shows whether the game is paused.
EM_JS(void, js_paused, (int paused), {
    if (Module.onPaused) Module.onPaused(!!paused);
});
// clang-format on

// P, Pause and a lost focus stop the game's clock; only P and Pause start it again, and taps
// made while paused are forgotten.
void pause() {
    if (g_pause.paused) return;
    pause_clock_pause(&g_pause, real_tick_count());
    push_event(PLATFORM_EVENT_PAUSE);
    js_paused(1);
}

void toggle_pause() {
    if (!g_pause.paused) return pause();
    pause_clock_resume(&g_pause, real_tick_count());
    key_latch_forget(&g_latch);
    push_event(PLATFORM_EVENT_RESUME);
    js_paused(0);
}

// clang-format off
// M's new state, for the page to keep and to show on its plate.
EM_JS(void, js_sound_toggled, (int muted), {
    if (Module.onSoundToggled) Module.onSoundToggled(!!muted);
});
// The keys each tick read, the latest 256 of tickCount, for the page's tests.
EM_JS(void, js_note_tick_keys, (int keys), {
    const t = Skyframe.test;
    if (!t) return;
    t.tickKeys = t.tickKeys || [];
    t.tickKeys.push(keys);
    if (t.tickKeys.length > 256) t.tickKeys.shift();
    t.tickCount = (t.tickCount || 0) + 1;
});
// clang-format on

// Escape, P, Pause, M, T, S and A, G (the ghost), I (the keys shown) and R (practice's retry)
// belong to the page; the game's keys are latched, and arrows and Space do not scroll the page.
// Any key is a gesture, after which the page may start its sound.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (g_scripted || !g_window) return EM_FALSE;
    const int key = virtual_key_of(e->code);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        if (key) g_held[key] = false;
        return key != 0;
    }
    web_audio_start();
    if (key) g_held[key] = true;
    if (key == KEY_ESCAPE) {
        push_event(PLATFORM_EVENT_ESCAPE);
        return EM_TRUE;
    }
    if (e->repeat) return key != 0;
    if (std::strcmp(e->code, "KeyP") == 0 || std::strcmp(e->code, "Pause") == 0) toggle_pause();
    if (std::strcmp(e->code, "KeyM") == 0) {
        platform_toggle_mute();
        js_sound_toggled(platform_preferences().muted ? 1 : 0);
    }
    if (std::strcmp(e->code, "KeyT") == 0) push_event(PLATFORM_EVENT_TIMER);
    if (std::strcmp(e->code, "KeyG") == 0) push_event(PLATFORM_EVENT_GHOST);
    if (std::strcmp(e->code, "KeyI") == 0) push_event(PLATFORM_EVENT_SHOW_KEYS);
    if (std::strcmp(e->code, "KeyR") == 0) push_event(PLATFORM_EVENT_RETRY);
    // While paused: S steps the speed, A the aim line (the shell ignores them in play).
    if (std::strcmp(e->code, "KeyS") == 0) push_event(PLATFORM_EVENT_SPEED);
    if (std::strcmp(e->code, "KeyA") == 0) push_event(PLATFORM_EVENT_AIM);
    if (key && !g_pause.paused) key_latch_press(&g_latch, key);
    return key != 0;
}

// A page that loses the focus or is hidden pauses; keys held then are up when it comes back.
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    if (g_scripted || !g_window) return EM_FALSE;
    for (bool& held : g_held)
        held = false;
    for (uint8_t& keys : g_source_keys)
        keys = 0;
    pause();
    return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) on_blur(0, nullptr, nullptr);
    return EM_FALSE;
}

// clang-format off
EM_JS(double, js_now, (), { return performance.now(); });

EM_JS(int, js_page_has, (const char* id), { return document.getElementById(UTF8ToString(id)) ? 1 : 0; });

// Over the game's canvas and over the view the page shows it in.
EM_JS(void, js_show_cursor, (const char* screen, const char* view, int shown), {
    for (const id of [UTF8ToString(screen), UTF8ToString(view)]) {
        const canvas = document.getElementById(id);
        if (canvas) canvas.style.cursor = shown ? "" : "none";
    }
});

// The desktop's box in the page: its caption and sentence on a plate over the screen, closed
// with its OK button; the game waits for it as it would for a modal box.
EM_JS(void, js_message_plate, (const char* id, const char* text, const char* caption, const char* cause), {
    const plate = document.getElementById(UTF8ToString(id));
    if (!plate) return;
    plate.querySelector(".caption").textContent = caption ? UTF8ToString(caption) : "skyframe";
    plate.querySelector(".text").textContent = UTF8ToString(text);
    plate.querySelector(".cause").textContent = UTF8ToString(cause);
    plate.hidden = false;
    const ok = plate.querySelector("button");
    ok.onclick = () => { plate.hidden = true; };
    ok.focus();
});

EM_JS(int, js_plate_open, (const char* id), {
    const plate = document.getElementById(UTF8ToString(id));
    return plate && !plate.hidden ? 1 : 0;
});

EM_JS(void, js_show_play_again, (const char* id), {
    const plate = document.getElementById(UTF8ToString(id));
    if (!plate) return;
    plate.hidden = false;
    const button = plate.querySelector("button");
    button.onclick = () => location.reload();
    button.focus();
});
// clang-format on

} // namespace

// The page's touch buttons (source 0) and pads (source 1) hold `keys` (KEY_BIT_*) from now on:
// a key that goes down is latched as a key press is, and Escape going down ends the game.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_keys(int source, int keys) {
    if (g_scripted || !g_window || source < 0 || source >= PAGE_SOURCES) return;
    const uint8_t pressed = (uint8_t)(keys & ~g_source_keys[source]);
    g_source_keys[source] = (uint8_t)keys;
    for (int key : TICK_KEYS) {
        if (!(pressed & key_bit(key))) continue;
        if (key == KEY_ESCAPE)
            push_event(PLATFORM_EVENT_ESCAPE);
        else if (!g_pause.paused)
            key_latch_press(&g_latch, key);
    }
}

// The page's pause button and a pad's Start toggle as P does; a pad pulled out pauses as a lost
// focus does.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_pause(int toggle) {
    if (g_scripted || !g_window) return;
    if (toggle)
        toggle_pause();
    else
        pause();
}

// A pad's Back alone: practice's retry, as R.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_retry() {
    if (!g_scripted && g_window) push_event(PLATFORM_EVENT_RETRY);
}

// A touch is a gesture too, after which the page may start its sound.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_gesture() {
    if (!g_scripted) web_audio_start();
}

// The sound as the page's controls (and its kept settings) set it.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_sound(int muted, int volume) {
    PlatformPreferences preferences = platform_preferences();
    preferences.muted = muted != 0;
    preferences.volume = volume;
    platform_set_preferences(preferences);
}

// The palette the page's settings chose, by its name; 0 for a name the game does not know.
extern "C" EMSCRIPTEN_KEEPALIVE int web_page_palette(const char* name) {
    PlatformPreferences preferences = platform_preferences();
    if (!parse_presented_palette(name, &preferences.palette)) return 0;
    platform_set_preferences(preferences);
    return 1;
}

double web_now_ms() {
    return js_now();
}

void web_set_scripted_clock(uint32_t ms) {
    g_scripted = true;
    g_script_clock = ms;
}

void web_set_scripted_keys(uint8_t keys) {
    g_script_keys = keys;
}

bool web_plate_open() {
    return js_plate_open(page_names::MESSAGE_ID) != 0;
}

void web_show_play_again() {
    js_show_play_again(page_names::AGAIN_ID);
}

void web_set_paced_clock(uint32_t ms) {
    g_paced = true;
    g_paced_clock = ms;
}

uint32_t platform_clock() {
    if (g_scripted) return g_script_clock;
    if (g_paced) return g_paced_clock;
    return pause_clock_read(&g_pause, real_tick_count());
}

TickInput platform_read_input() {
    if (g_scripted) return {g_script_clock, g_script_keys};
    key_latch_begin_tick(&g_latch, held_now);
    const uint8_t keys = key_latch_bits(&g_latch);
    js_note_tick_keys(keys);
    return {platform_clock(), keys};
}

bool platform_poll_event(PlatformEvent* event) {
    if (g_queue_count == 0) return false;
    event->kind = g_queue[g_queue_head];
    g_queue_head = (g_queue_head + 1) % QUEUE_SIZE;
    --g_queue_count;
    return true;
}

// The page never waits: the browser calls its frame loop once a display refresh, and events
// arrive between the calls.
bool platform_wait_event_until(PlatformEvent* event, uint32_t) {
    return platform_poll_event(event);
}

void platform_post_close() {
    push_event(PLATFORM_EVENT_CLOSE);
}

bool platform_window_create(const char*) {
    if (!js_page_has(page_names::SCREEN_ID)) return false;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, on_key);
    // Not in the capture phase: there it hears every control of the page that loses the focus
    // (Sound, the volume, Scale), and only the window's own blur is leaving the page.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_blur);
    emscripten_set_visibilitychange_callback(nullptr, true, on_visibility);
    g_window = true;
    return true;
}

void platform_window_destroy() {
    g_window = false;
    push_event(PLATFORM_EVENT_QUIT);
}

// The page's canvas is seen by whoever opened the page.
bool platform_window_seen() {
    return g_window;
}

void platform_show_cursor(bool shown) {
    js_show_cursor(page_names::SCREEN_ID, page_names::VIEW_ID, shown);
}

// Also on the console, as the desktop's box goes to standard error.
void platform_message_box(const char* text, const char* caption, bool) {
    platform_tell_box_watcher(text, caption);
    bool on_stderr = false;
    const std::string cause = platform_take_cause(&on_stderr);
    std::fprintf(stderr, "skyframe: %s\n", text);
    if (!cause.empty() && !on_stderr) std::fprintf(stderr, "skyframe: %s\n", cause.c_str());
    js_message_plate(page_names::MESSAGE_ID, text, caption, cause.c_str());
}
