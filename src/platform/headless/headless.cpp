#include "platform/headless/headless.h"

#include <deque>

namespace {
uint32_t g_ticks;
bool g_keys[256];
std::deque<PlatformEventKind> g_events;
std::vector<HeadlessMessageBox> g_boxes;
bool g_fail_window;
bool g_window;
bool g_cursor_shown = true;
} // namespace

void headless_reset() {
    g_ticks = 0;
    for (bool& k : g_keys) k = false;
    g_events.clear();
    g_boxes.clear();
    g_fail_window = false;
    g_window = false;
    g_cursor_shown = true;
}

void headless_set_tick_count(uint32_t ms) { g_ticks = ms; }
void headless_advance(uint32_t ms) { g_ticks += ms; }
void headless_set_key(int virtual_key, bool down) {
    if (virtual_key >= 0 && virtual_key < 256) g_keys[virtual_key] = down;
}
void headless_push_event(PlatformEventKind kind) { g_events.push_back(kind); }
void headless_fail_window_create(bool fail) { g_fail_window = fail; }
bool headless_window_exists() { return g_window; }
bool headless_cursor_shown() { return g_cursor_shown; }
std::vector<HeadlessMessageBox>& headless_message_boxes() { return g_boxes; }

uint32_t platform_tick_count() { return g_ticks; }

bool platform_key_down(int virtual_key) {
    return virtual_key >= 0 && virtual_key < 256 && g_keys[virtual_key];
}

bool platform_poll_event(PlatformEvent* event) {
    if (g_events.empty()) return false;
    event->kind = g_events.front();
    g_events.pop_front();
    return true;
}

// Waiting on the scripted clock: time passes until the deadline unless an event is queued.
bool platform_wait_event(PlatformEvent* event, uint32_t timeout_ms) {
    if (platform_poll_event(event)) return true;
    g_ticks += timeout_ms;
    return false;
}

void platform_post_close() { g_events.push_back(PLATFORM_EVENT_CLOSE); }

bool platform_window_create(const char*) {
    if (g_fail_window) return false;
    g_window = true;
    return true;
}

void platform_window_destroy() {
    g_window = false;
    g_events.push_back(PLATFORM_EVENT_QUIT);
}

void platform_show_cursor(bool shown) { g_cursor_shown = shown; }

void platform_message_box(const char* text, const char* caption, bool owned) {
    g_boxes.push_back({text, caption ? caption : "", caption != nullptr, owned});
}
