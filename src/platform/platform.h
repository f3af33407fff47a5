// The machine as the game sees it: a millisecond clock, the keyboard, the window's events and
// message boxes. Two backends provide it: SDL2 (the real game) and headless (tests and tools).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Keys are named by their virtual-key codes.
enum : int { KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_UP = 38, KEY_DOWN = 40 };

// Milliseconds since some fixed point; unsigned 32-bit, wraps after 49.7 days.
uint32_t platform_tick_count();

// Whether the key is down for the current tick: held as the tick began, or pressed since the tick
// before (a quick tap between two ticks counts once).
bool platform_key_down(int virtual_key);
// A tick begins: fixes the keys it reads.
void platform_begin_tick();

enum PlatformEventKind : int {
    PLATFORM_EVENT_NONE = 0,
    PLATFORM_EVENT_CLOSE,  // the window's own close request, or one posted by the game
    PLATFORM_EVENT_ESCAPE, // Escape went down
    PLATFORM_EVENT_QUIT,   // the window is gone: the frame loop ends
    PLATFORM_EVENT_OTHER,  // anything else; handled by the backend itself
    PLATFORM_EVENT_PAUSE,  // P, the Pause key or a lost focus: the clock has stopped
    PLATFORM_EVENT_RESUME, // P or Pause again: the clock goes on from where it stopped
    PLATFORM_EVENT_REDRAW, // the window must be shown again (uncovered, resized)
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
// owned boxes belong to the game's window. The box, and standard error, also show the cause
// set since the last box, if any, on a line of its own.
void platform_message_box(const char* text, const char* caption, bool owned);
// One English line saying why the next box is shown: which file, what was wrong, the system's
// reason. A later call replaces it.
void platform_set_cause(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line that is on standard error already (a failed load reports itself there).
void platform_set_reported_cause(const std::string& line);
// The cause set since the last box (empty when none), which is then forgotten; *on_stderr says
// whether standard error has it already.
std::string platform_take_cause(bool* on_stderr = nullptr);

// What the player chose around play: full screen or a window, sound muted, its volume.
struct PlatformPreferences {
    bool full_screen = true;
    bool muted = false;
    int volume = 100; // percent, 0 to 100
};
// Taken before the window is created; Alt+Enter and M change them while the game runs.
void platform_set_preferences(const PlatformPreferences& preferences);
const PlatformPreferences& platform_preferences();
// M: sound off or on again.
void platform_toggle_mute();
// The window went full screen (true) or into a window.
void platform_note_full_screen(bool full_screen);

// fopen for the game's data paths, in which a backslash separates directories.
FILE* platform_fopen(const char* path, const char* mode);
