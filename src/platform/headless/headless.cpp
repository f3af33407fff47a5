#include "platform/headless/headless.h"

#include <deque>

namespace {
uint32_t g_ticks;
bool g_keys[256];
// Events in the order they become pending; each is pending once the clock reaches its time.
struct TimedEvent {
    uint32_t at;
    PlatformEvent event;
};
std::deque<TimedEvent> g_events;
std::vector<HeadlessCall> g_calls;
std::vector<HeadlessMessageBox> g_boxes;
bool g_fail_window;
bool g_window;
bool g_cursor_shown = true;
} // namespace

void headless_reset() {
    g_ticks = 0;
    for (bool& k : g_keys)
        k = false;
    platform_begin_tick(platform_read_input());
    g_events.clear();
    g_calls.clear();
    g_boxes.clear();
    g_fail_window = false;
    g_window = false;
    g_cursor_shown = true;
    headless_display_reset();
    headless_audio_reset();
    platform_take_cause();
    platform_set_preferences(PlatformPreferences{});
}

// Tests run the game's tasks between the frame loop's ticks, so whatever they set is handed on
// as the tick's input at once.
void headless_set_tick_count(uint32_t ms) {
    g_ticks = ms;
    platform_begin_tick(platform_read_input());
}
void headless_advance(uint32_t ms) {
    headless_set_tick_count(g_ticks + ms);
}
void headless_set_key(int virtual_key, bool down) {
    if (virtual_key >= 0 && virtual_key < 256) g_keys[virtual_key] = down;
    platform_begin_tick(platform_read_input());
}
void headless_push_event(PlatformEventKind kind) {
    headless_push_event_at(g_ticks, kind);
}
void headless_push(const PlatformEvent& event) {
    headless_push_at(g_ticks, event);
}

// Stays behind every event due at the same time or earlier; times count from the clock now.
void headless_push_at(uint32_t tick, const PlatformEvent& event) {
    int32_t wait = (int32_t)(tick - g_ticks);
    auto later = g_events.begin();
    while (later != g_events.end() && (int32_t)(later->at - g_ticks) <= wait)
        ++later;
    g_events.insert(later, {tick, event});
}
void headless_push_event_at(uint32_t tick, PlatformEventKind kind) {
    headless_push_at(tick, PlatformEvent{kind});
}

int headless_pending_events() {
    int count = 0;
    for (const TimedEvent& e : g_events)
        if ((int32_t)(g_ticks - e.at) >= 0) ++count;
    return count;
}

std::vector<HeadlessCall>& headless_calls() {
    return g_calls;
}

void headless_note_call(const char* name) {
    g_calls.push_back({name, headless_screen_is_open(), headless_audio_open()});
}
void headless_fail_window_create(bool fail) {
    g_fail_window = fail;
}
bool headless_window_exists() {
    return g_window;
}
bool headless_cursor_shown() {
    return g_cursor_shown;
}
std::vector<HeadlessMessageBox>& headless_message_boxes() {
    return g_boxes;
}

uint32_t platform_clock() {
    return g_ticks;
}

// The keys set are the keys of the tick: there are no taps between ticks to latch.
TickInput platform_read_input() {
    uint8_t keys = 0;
    for (int key : TICK_KEYS)
        if (g_keys[key]) keys |= key_bit(key);
    return {g_ticks, keys};
}

bool platform_poll_event(PlatformEvent* event) {
    if (g_events.empty() || (int32_t)(g_ticks - g_events.front().at) < 0) return false;
    *event = g_events.front().event;
    g_events.pop_front();
    return true;
}

// Waiting on the scripted clock: time jumps to the next event or to the deadline, whichever
// comes first, and never goes back.
bool platform_wait_event_until(PlatformEvent* event, uint32_t due_tick) {
    if (platform_poll_event(event)) return true;
    int32_t wait = (int32_t)(due_tick - g_ticks);
    if (wait <= 0) return false;
    if (!g_events.empty() && (int32_t)(g_events.front().at - g_ticks) <= wait) {
        g_ticks = g_events.front().at;
        return platform_poll_event(event);
    }
    g_ticks = due_tick;
    return false;
}

void platform_post_close() {
    headless_push_event(PLATFORM_EVENT_CLOSE);
}

bool platform_window_create(const char*) {
    if (g_fail_window) return false;
    g_window = true;
    headless_note_call("window_create");
    return true;
}

void platform_window_destroy() {
    g_window = false;
    headless_note_call("window_destroy");
    headless_push_event(PLATFORM_EVENT_QUIT);
}

bool platform_window_seen() {
    return false;
}

void platform_show_cursor(bool shown) {
    g_cursor_shown = shown;
    headless_note_call(shown ? "cursor_shown" : "cursor_hidden");
}

void platform_message_box(const char* text, const char* caption, bool owned) {
    platform_tell_box_watcher(text, caption);
    headless_note_call("message_box");
    g_boxes.push_back(
        {text, caption ? caption : "", caption != nullptr, owned, platform_take_cause()});
}
