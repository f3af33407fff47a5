// The machine as the game sees it: a millisecond clock, the keyboard, the window's events and
// message boxes. Three backends provide it: SDL2 (the desktop game and the replay viewer),
// headless (the tests, the tools and the stage editor's modules) and the browser page (web).
#pragma once

#include "media/presented_palette.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Keys are named by their virtual-key codes.
enum : int { KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_UP = 38, KEY_DOWN = 40 };

// The machine's clock in milliseconds since some fixed point; unsigned 32-bit, wraps after 49.7
// days. It stands still while the game is paused. The frame loop paces its ticks by it.
uint32_t platform_clock();

// The keys of one tick as bits.
enum : uint8_t { KEY_BIT_UP = 1, KEY_BIT_DOWN = 2, KEY_BIT_SPACE = 4, KEY_BIT_ESCAPE = 8 };
// The four keys the game polls, and the bit of each; 0 for any other key.
constexpr int TICK_KEYS[] = {KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESCAPE};
constexpr uint8_t key_bit(int virtual_key) {
    switch (virtual_key) {
    case KEY_UP:
        return KEY_BIT_UP;
    case KEY_DOWN:
        return KEY_BIT_DOWN;
    case KEY_SPACE:
        return KEY_BIT_SPACE;
    case KEY_ESCAPE:
        return KEY_BIT_ESCAPE;
    default:
        return 0;
    }
}

// Everything a tick of the game reads from the machine: the clock and the keys. A host hands it
// to the platform as each tick begins, so the same game runs on the machine's input (the frame
// loop) or on a script's (the simulator, the solver, the replay viewer's window).
struct TickInput {
    uint32_t clock_ms; // the clock in ms: what platform_tick_count answers during the tick
    uint8_t keys;      // KEY_BIT_*: what platform_key_down answers
};

// The machine's input for a tick that begins now: the clock, and the keys held now or pressed
// since the last call (a quick tap between two ticks counts once).
TickInput platform_read_input();
// A tick begins with this input; it holds until the next call.
void platform_begin_tick(const TickInput& input);

// The game's reads during a tick: the tick's clock, and whether a key is down in it.
uint32_t platform_tick_count();
bool platform_key_down(int virtual_key);
// The keys of TICK_KEYS down in the tick, as bits (KEY_BIT_*): what a host that writes a tick
// down reads back once it has run.
uint8_t platform_tick_keys();

enum PlatformEventKind : int {
    PLATFORM_EVENT_NONE = 0,
    PLATFORM_EVENT_CLOSE,       // the window's own close request, or one posted by the game
    PLATFORM_EVENT_ESCAPE,      // Escape went down, or a pad's Back and Start held a second
    PLATFORM_EVENT_QUIT,        // the window is gone: the frame loop ends
    PLATFORM_EVENT_OTHER,       // anything else; handled by the backend itself
    PLATFORM_EVENT_PAUSE,       // the pause key, Start or a lost focus: the clock has stopped
    PLATFORM_EVENT_RESUME,      // the pause key or Start again: the clock goes on where it stopped
    PLATFORM_EVENT_REDRAW,      // the window must be shown again (uncovered, resized)
    PLATFORM_EVENT_KEY,         // any other key went down (the game polls its keys instead)
    PLATFORM_EVENT_MUTED,       // the mute key switched the sound off or on
    PLATFORM_EVENT_PAD_ADDED,   // a gamepad was plugged in
    PLATFORM_EVENT_PAD_REMOVED, // a gamepad was unplugged: the clock has stopped, as for PAUSE
    PLATFORM_EVENT_TIMER,       // T: the player's timer on or off
    PLATFORM_EVENT_SPEED,       // S: the game's speed one step slower, or back to full
    PLATFORM_EVENT_AIM,         // A: the aim line on or off
    PLATFORM_EVENT_GHOST,       // G: the ghost on or off
    PLATFORM_EVENT_RETRY,       // R or a pad's Back alone: a practice attempt again
    PLATFORM_EVENT_SHOW_KEYS,   // I: the tick's keys shown or not
    PLATFORM_EVENT_LEFT,        // the Left arrow, or a pad's D-pad left
    PLATFORM_EVENT_RIGHT,       // the Right arrow, or a pad's D-pad right
};

struct PlatformEvent {
    PlatformEventKind kind;
};

// Takes the next pending event without waiting; false when there is none.
bool platform_poll_event(PlatformEvent* event);
// Waits for the next event until platform_clock reaches due_tick; false when none came by
// then. Returns at once when due_tick is not ahead of the clock.
bool platform_wait_event_until(PlatformEvent* event, uint32_t due_tick);
// Queues a close request behind the pending events.
void platform_post_close();

// The one window of the game. Creation fails with false.
bool platform_window_create(const char* title);
// Destroys the window and queues the quit event.
void platform_window_destroy();
// Whether a person can see the window and press keys in it: not under a video driver that
// shows nothing (SDL's dummy and offscreen drivers), nor headless.
bool platform_window_seen();
void platform_show_cursor(bool shown);

// A modal box with one OK button. A null caption gives the platform's default title;
// owned boxes belong to the game's window. The box, and standard error, also show the cause
// set since the last box, if any, on a line of its own.
void platform_message_box(const char* text, const char* caption, bool owned);
// Someone who wants to know of every box as it is shown (the simulator writes them into its
// trace); null for no one. Each backend's platform_message_box tells it first.
using MessageBoxWatcher = void (*)(const char* text, const char* caption);
void platform_watch_message_boxes(MessageBoxWatcher watcher);
void platform_tell_box_watcher(const char* text, const char* caption);
// One English line saying why the next box is shown: which file, what was wrong, the system's
// reason. A later call replaces it.
void platform_set_cause(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line that is on standard error already (a failed load reports itself there).
void platform_set_reported_cause(const std::string& line);
// The cause set since the last box (empty when none), which is then forgotten; *on_stderr says
// whether standard error has it already.
std::string platform_take_cause(bool* on_stderr = nullptr);

// How the 640x480 picture fills the window: sharp fills the largest 4:3 rectangle (whole
// multiples by nearest neighbour, then smoothly down to the size); integer shows the largest
// whole multiple that fits, with bars around it.
enum PlatformScale : int { SCALE_SHARP = 0, SCALE_INTEGER };
// Who scales it: auto leaves it to the graphics card where the renderer runs on one, and to the
// processor's own scaler where it is a rasteriser on the processor or there is none; gpu and
// cpu choose.
enum PlatformRender : int { RENDER_AUTO = 0, RENDER_GPU, RENDER_CPU };
// "sharp" or "integer", as the command lines and the settings file write a scaling; "auto",
// "gpu" or "cpu" for who does it. False, with the value untouched, for anything else.
extern const char* const SCALE_NAMES[2];
bool parse_scale(const std::string& text, PlatformScale* scale);
extern const char* const RENDER_NAMES[3];
bool parse_render(const std::string& text, PlatformRender* render);

// The player's own keys: what the settings file names for each action, as it names them (a
// list of key names; empty for the defaults).
enum KeyAction : int { ACTION_UP = 0, ACTION_DOWN, ACTION_FIRE, ACTION_PAUSE, ACTION_MUTE };
constexpr int KEY_ACTIONS = 5;
extern const char* const KEY_ACTION_NAMES[KEY_ACTIONS]; // "up", "down", "fire", "pause", "mute"

// What the player chose around play: full screen or a window, sound muted, its volume, the
// scaling and who does it, and the keys.
struct PlatformPreferences {
    bool full_screen = true;
    bool muted = false;
    int volume = 100; // percent, 0 to 100
    PlatformScale scale = SCALE_SHARP;
    PlatformRender render = RENDER_AUTO;
    std::string keys[KEY_ACTIONS];
    bool timer = false;         // the stage timer over the picture (T)
    bool expert_stages = false; // the set the title offers: the expert pack, not the game's own
    std::string hub;            // the hub new bests go to (hub = URL); empty for none
    std::string hub_name;       // the player's name on its boards; empty: the login name
    std::string ghost = "off";  // the ghost raced (G): "best", "solver" or "off"
    bool show_keys = false;     // the tick's keys over the picture (I)
    int speed = 100;            // the game's speed in percent (S while paused): 100 down to 50
    bool aim = false;           // the aim line over the picture (A while paused)
    // fire = toggle: a press of fire starts the firing, the next one stops it.
    bool fire_toggle = false;
    PresentedPalette palette = PALETTE_DESIGN; // the colours the picture is shown in
};
// Taken before the window is created; Alt+Enter and M change them while the game runs.
void platform_set_preferences(const PlatformPreferences& preferences);
const PlatformPreferences& platform_preferences();
// M: sound off or on again.
void platform_toggle_mute();
// The window went full screen (true) or into a window.
void platform_note_full_screen(bool full_screen);
