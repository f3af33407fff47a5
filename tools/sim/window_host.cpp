#include "window_host.h"

#include "display/display.h"
#include "key_script.h"
#include "platform/platform.h"

#include <cstdio>

// The viewer is linked with --wrap for the three platform calls through which the game reads
// the clock and the keys and shows message boxes (see CMakeLists.txt): the game then sees the
// scripted clock and the tick's keys, so a run shown here is the run the headless simulator
// gives for the same key script, and the viewer reads the real clock and keyboard itself.
extern "C" {
uint32_t __real__Z19platform_tick_countv();
bool __real__Z17platform_key_downi(int virtual_key);
void __real__Z20platform_message_boxPKcS0_b(const char* text, const char* caption, bool owned);
uint32_t __wrap__Z19platform_tick_countv();
bool __wrap__Z17platform_key_downi(int virtual_key);
void __wrap__Z20platform_message_boxPKcS0_b(const char* text, const char* caption, bool owned);
}

namespace {

constexpr uint32_t TICK_MS = 50;

uint32_t g_clock;          // what the game reads as the tick count
uint8_t g_keys;            // the keys down for the game
uint32_t g_last_tick_real; // real tick count at which the last tick began
bool g_close_requested;    // Escape, or the window's close button
std::vector<SimBox> g_boxes;

uint32_t real_tick_count() {
    return __real__Z19platform_tick_countv();
}

void handle(const PlatformEvent& event) {
    if (event.kind == PLATFORM_EVENT_ESCAPE || event.kind == PLATFORM_EVENT_CLOSE ||
        event.kind == PLATFORM_EVENT_QUIT)
        g_close_requested = true;
}

bool open_window() {
    if (!platform_window_create("skyframe-sim")) {
        std::fputs("skyframe-sim: cannot open a window\n", stderr);
        return false;
    }
    if (!sim_start_devices()) return false;
    g_last_tick_real = real_tick_count();
    return true;
}

// Each tick reads the keyboard once, right as it begins: the keys held then and those tapped
// since the tick before.
uint8_t keyboard_keys() {
    return (__real__Z17platform_key_downi(KEY_UP) ? KEY_BIT_UP : 0) |
           (__real__Z17platform_key_downi(KEY_DOWN) ? KEY_BIT_DOWN : 0) |
           (__real__Z17platform_key_downi(KEY_SPACE) ? KEY_BIT_SPACE : 0);
}

// Handles the window's events until 50 ms have passed since the last tick began.
uint8_t window_tick_keys(uint8_t scripted, bool keyboard_plays) {
    PlatformEvent event;
    for (;;) {
        while (platform_poll_event(&event))
            handle(event);
        if (g_close_requested || real_tick_count() - g_last_tick_real >= TICK_MS) break;
        if (platform_wait_event_until(&event, g_last_tick_real + TICK_MS)) handle(event);
    }
    g_last_tick_real = real_tick_count();
    platform_begin_tick();
    uint8_t keys = keyboard_plays ? keyboard_keys() : scripted;
    return g_close_requested ? (uint8_t)(keys | KEY_BIT_ESCAPE) : keys;
}

void set_window_input(uint32_t clock, uint8_t keys) {
    g_clock = clock;
    g_keys = keys;
}

void take_window_boxes(std::vector<SimBox>* boxes) {
    if (g_boxes.empty()) return;
    for (SimBox& box : g_boxes)
        boxes->push_back(std::move(box));
    g_boxes.clear();
}

void close_window() {
    platform_window_destroy();
}

} // namespace

uint32_t __wrap__Z19platform_tick_countv() {
    return g_clock;
}

bool __wrap__Z17platform_key_downi(int virtual_key) {
    switch (virtual_key) {
    case KEY_UP:
        return g_keys & KEY_BIT_UP;
    case KEY_DOWN:
        return g_keys & KEY_BIT_DOWN;
    case KEY_SPACE:
        return g_keys & KEY_BIT_SPACE;
    case KEY_ESCAPE:
        return g_keys & KEY_BIT_ESCAPE;
    default:
        return false;
    }
}

void __wrap__Z20platform_message_boxPKcS0_b(const char* text, const char* caption, bool owned) {
    g_boxes.push_back({caption ? caption : "", text});
    __real__Z20platform_message_boxPKcS0_b(text, caption, owned);
}

const SimHost g_window_host = {
    open_window, window_tick_keys, set_window_input, take_window_boxes, close_window, true, true};
