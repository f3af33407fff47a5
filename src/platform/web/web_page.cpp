// The page as the game's window: the millisecond clock, the four keys, the event queue, the
// cursor over the canvas and the message plates. Everything runs on the page's one thread.
#include "platform/platform.h"
#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace {

// The four keys as bits.
enum : uint8_t { BIT_UP = 1, BIT_DOWN = 2, BIT_SPACE = 4, BIT_ESCAPE = 8 };

bool g_scripted;
uint32_t g_script_clock;
uint8_t g_script_keys;

// The keys as the keyboard has them, and those that went down since the last tick.
uint8_t g_keys_down;
uint8_t g_keys_tapped;

// Pending events, oldest first. Few can be pending at once: Escape, its close request, the
// quit; a full queue drops the newest.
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

uint8_t bit_of_code(const char* code) {
    if (std::strcmp(code, "ArrowUp") == 0) return BIT_UP;
    if (std::strcmp(code, "ArrowDown") == 0) return BIT_DOWN;
    if (std::strcmp(code, "Space") == 0) return BIT_SPACE;
    if (std::strcmp(code, "Escape") == 0) return BIT_ESCAPE;
    return 0;
}

uint8_t bit_of_virtual_key(int virtual_key) {
    switch (virtual_key) {
    case KEY_UP:
        return BIT_UP;
    case KEY_DOWN:
        return BIT_DOWN;
    case KEY_SPACE:
        return BIT_SPACE;
    case KEY_ESCAPE:
        return BIT_ESCAPE;
    default:
        return 0;
    }
}

// The game's keys are the page's while it plays: arrows and Space do not scroll it. Any key
// is a gesture, after which the page may start its sound.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    const uint8_t bit = bit_of_code(e->code);
    if (g_scripted || !g_window) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        web_audio_start();
        if (!bit) return EM_FALSE;
        if (bit == BIT_ESCAPE && !e->repeat) push_event(PLATFORM_EVENT_ESCAPE);
        g_keys_down |= bit;
        g_keys_tapped |= bit;
    } else {
        g_keys_down &= (uint8_t)~bit;
    }
    return bit != 0;
}

// clang-format off
EM_JS(double, js_now, (), { return performance.now(); });

EM_JS(int, js_page_has_screen, (), { return document.getElementById("screen") ? 1 : 0; });

EM_JS(void, js_show_cursor, (int shown), {
    const screen = document.getElementById("screen");
    if (screen) screen.style.cursor = shown ? "" : "none";
});

// The desktop's box in the page: its caption and sentence on a plate over the screen, closed
// with its OK button; the game waits for it as it would for a modal box.
EM_JS(void, js_message_plate, (const char* text, const char* caption), {
    const plate = document.getElementById("message");
    if (!plate) return;
    plate.querySelector(".caption").textContent = caption ? UTF8ToString(caption) : "skyframe";
    plate.querySelector(".text").textContent = UTF8ToString(text);
    plate.hidden = false;
    const ok = plate.querySelector("button");
    ok.onclick = () => { plate.hidden = true; };
    ok.focus();
});

EM_JS(int, js_plate_open, (), {
    const plate = document.getElementById("message");
    return plate && !plate.hidden ? 1 : 0;
});

EM_JS(void, js_show_play_again, (), {
    const plate = document.getElementById("again");
    if (!plate) return;
    plate.hidden = false;
    const button = plate.querySelector("button");
    button.onclick = () => location.reload();
    button.focus();
});
// clang-format on

} // namespace

double web_now_ms() {
    return js_now();
}

void web_set_scripted_clock(uint32_t ms) {
    g_scripted = true;
    g_script_clock = ms;
}

void web_set_scripted_keys(bool up, bool down, bool space) {
    g_script_keys = (uint8_t)((up ? BIT_UP : 0) | (down ? BIT_DOWN : 0) | (space ? BIT_SPACE : 0));
}

void web_keys_tick_done() {
    g_keys_tapped = 0;
}

bool web_plate_open() {
    return js_plate_open() != 0;
}

void web_show_play_again() {
    js_show_play_again();
}

uint32_t platform_tick_count() {
    if (g_scripted) return g_script_clock;
    return (uint32_t)(uint64_t)js_now();
}

bool platform_key_down(int virtual_key) {
    const uint8_t bit = bit_of_virtual_key(virtual_key);
    if (g_scripted) return (g_script_keys & bit) != 0;
    return ((g_keys_down | g_keys_tapped) & bit) != 0;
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
    if (!js_page_has_screen()) return false;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, on_key);
    g_window = true;
    return true;
}

void platform_window_destroy() {
    g_window = false;
    g_keys_down = g_keys_tapped = 0;
    push_event(PLATFORM_EVENT_QUIT);
}

void platform_show_cursor(bool shown) {
    js_show_cursor(shown);
}

void platform_message_box(const char* text, const char* caption, bool) {
    js_message_plate(text, caption);
}
