// The machine as the game sees it: a millisecond clock, the keyboard, the window's events and
// message boxes. Two backends provide it: SDL2 (the real game) and headless (tests and tools).
#pragma once

#include <cstdint>
#include <cstdio>

// Keys are named by their virtual-key codes.
enum : int { KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_UP = 38, KEY_DOWN = 40 };

// Milliseconds since some fixed point; unsigned 32-bit, wraps after 49.7 days.
uint32_t platform_tick_count();

// Whether the key is down right now.
bool platform_key_down(int virtual_key);

enum PlatformEventKind : int {
    PLATFORM_EVENT_NONE = 0,
    PLATFORM_EVENT_CLOSE,  // the window's own close request, or one posted by the game
    PLATFORM_EVENT_ESCAPE, // Escape went down
    PLATFORM_EVENT_QUIT,   // the window is gone: the frame loop ends
    PLATFORM_EVENT_OTHER,  // anything else; handled by the backend itself
};

struct PlatformEvent {
    PlatformEventKind kind;
};

// Takes the next pending event without waiting; false when there is none.
bool platform_poll_event(PlatformEvent* event);
// Waits for the next event until the tick count reaches due_tick; false when none came by
// then. Returns at once when due_tick is not ahead of the tick count.
bool platform_wait_event_until(PlatformEvent* event, uint32_t due_tick);
// Queues a close request behind the pending events.
void platform_post_close();

// The one window of the game. Creation fails with false.
bool platform_window_create(const char* title);
// Destroys the window and queues the quit event.
void platform_window_destroy();
void platform_show_cursor(bool shown);

// A modal box with one OK button. A null caption gives the platform's default title;
// owned boxes belong to the game's window.
void platform_message_box(const char* text, const char* caption, bool owned);

// fopen for the game's data paths, in which a backslash separates directories.
FILE* platform_fopen(const char* path, const char* mode);
