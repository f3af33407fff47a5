// What the SDL2 backend's pieces share beyond platform.h: the window and its clock
// (sdl_window.cpp), the sound device's pause (sdl_audio.cpp), a lost renderer (sdl_display.cpp),
// the process around the window (sdl_process.cpp), the player's keys (sdl_keys.cpp), the
// gamepads (sdl_pad.cpp) and the sharp scaling's layout.
#pragma once

#include "platform/platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's window, or null before platform_window_create and after platform_window_destroy.
SDL_Window* sdl_window();

// The moment the clock reads tick: platform_clock counts whole milliseconds of this
// clock, so a wait can end right as a tick falls due instead of up to a millisecond later.
std::chrono::steady_clock::time_point sdl_time_of_tick(uint32_t tick);

// One step of the window's wait for events at `now`, for a wait that ends at `due` and a quit
// chord that falls due at `quit` (none while it is not held). SDL waits for events in whole
// milliseconds: it waits the whole milliseconds left before the nearer of the two, and the
// fraction of a millisecond after them is slept without events (an event coming then waits at
// most that long). Rounding up instead would start ticks up to a millisecond late, and
// polling would cost a whole core.
struct EventWaitStep {
    bool over;                                  // the wait's own end has come
    int event_ms;                               // else SDL waits this long for an event,
    std::chrono::steady_clock::time_point wake; // and with none, the wait sleeps to here
};
EventWaitStep sdl_event_wait_step(std::chrono::steady_clock::time_point now,
                                  std::chrono::steady_clock::time_point due,
                                  std::optional<std::chrono::steady_clock::time_point> quit);

// While the game is paused the sound device stands still too: the voices keep their places
// (a looping warning does not sound on through the pause) and go on from there.
void sdl_audio_pause(bool paused);

// The window's event pump calls this when the renderer reports SDL_RENDER_TARGETS_RESET
// (device_reset false) or SDL_RENDER_DEVICE_RESET (true): every surface is lost at once, and
// after a device reset the screen's texture is made again before the next present.
void sdl_display_reset(bool device_reset);
// The window was exposed, resized or switched to or from full screen: where the processor
// draws into the window's surface, the next present draws all of it, the bars too.
void sdl_display_redraw_all();
// Whether OpenGL's renderer string names a rasteriser that runs on the processor.
bool sdl_software_rasteriser(const char* gl_renderer);

// The process around the window (sdl_process.cpp).
// Starts SDL's video with a driver that shows a window to a person (x11, wayland or kmsdrm)
// unless SDL_VIDEODRIVER names one; false, after a line on standard error saying why, when
// there is no display to open a window on. From then on SIGHUP ends the game as SIGTERM does.
bool sdl_start_video();
// Every child of the game (SDL shows its message boxes from one) dies with it, even when the
// game is killed outright.
void sdl_children_die_with_the_game();
// While a message box is up SDL's event loop does not run, so SIGTERM and SIGINT end the game
// at once instead of queueing a quit nobody reads; the box's process goes with it.
void sdl_box_signals_end_the_game(bool box_up);
// In a build with AddressSanitizer: keeps the OpenGL driver that SDL loaded in memory to the
// end, so that LeakSanitizer can still name the library of the blocks it leaves (and the
// suppressions for system libraries apply). Does nothing in other builds.
void sdl_keep_gl_driver_for_leak_reports();

// The player's keys (sdl_keys.cpp): up to MAX_ACTION_KEYS key codes for each KeyAction.
constexpr int MAX_ACTION_KEYS = 8;
struct ActionKeys {
    int count;
    SDL_Keycode codes[MAX_ACTION_KEYS];
};
struct KeyBindings {
    ActionKeys action[KEY_ACTIONS];
};
KeyBindings default_key_bindings();
// The bindings the settings' names give, with one line for each name or action refused.
KeyBindings resolve_key_bindings(const std::string names[KEY_ACTIONS],
                                 std::vector<std::string>* problems);
// The bindings platform_bind_keys set (the defaults before), and the action of a key (-1: none).
const KeyBindings& key_bindings();
int key_action_of(SDL_Keycode code);

// Gamepads (sdl_pad.cpp). A stick or the trigger counts as pressed from 30 % of its travel,
// and once pressed until it falls below 20 %, so that one resting near the edge does not
// flicker.
constexpr int STICK_PRESS = 9830, STICK_RELEASE = 6554;
bool stick_past(int value, bool was_past);
// Starts SDL's game controllers with the mapping file (false, after a line on standard
// error, when they cannot start); stops them and closes every pad.
bool sdl_pads_start();
void sdl_pads_stop();
// What a pad's event means to the window: a key pressed, Start, a pad come or gone.
// PAD_BACK: Back let go without Start pressed while it was held; PAD_LEFT and PAD_RIGHT: the
// D-pad's left and right, Left and Right on the title.
enum PadEventKind : int {
    PAD_NONE = 0,
    PAD_KEY,
    PAD_START,
    PAD_ADDED,
    PAD_REMOVED,
    PAD_BACK,
    PAD_LEFT,
    PAD_RIGHT
};
struct PadEvent {
    PadEventKind kind;
    int virtual_key; // for PAD_KEY
    int button = -1; // the SDL_GameControllerButton pressed, -1 for none (a stick, a trigger)
};
PadEvent sdl_pad_event(const SDL_Event& e);
// Whether a pad holds the game's key (KEY_UP, KEY_DOWN or KEY_SPACE) now.
bool sdl_pad_held(int virtual_key);
int sdl_pads_open();
// When the quit chord (Back and Start held together) will have been held for a second; none
// while it is not held. sdl_pad_quit_said forgets it once it quit.
std::optional<std::chrono::steady_clock::time_point> sdl_pad_quit_due();
void sdl_pad_quit_said();
