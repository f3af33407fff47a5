// The program around the game: its one window, start-up, the frame loop and the shutdown.
#pragma once

#include "platform/platform.h"
#include "tasks/tasks.h"

#include <cstdint>

// A tick starts once TICK_MS have passed since the last one began; the counter may wrap between.
bool tick_due(uint32_t now, uint32_t last_tick);

// The process's exit values.
enum : int { SHELL_CLOSED = 0, SHELL_FAILED = 1, SHELL_USAGE = 2 };

// Creates the window, starts the display and the sound device, and runs one tick every TICK_MS
// until the window is closed. Returns SHELL_CLOSED after a normal close and SHELL_FAILED when
// the window, the display or the sound device could not be set up.
int shell_run();

// The same frame loop in pieces, for a host whose own callbacks drive it (the browser's
// animation frames). shell_start is the start-up: false, after its message box, when it failed.
// shell_handle_event handles one event; false when the event ends the frame loop.
// shell_tick_if_due runs one tick when tick_due says it is due and the game is not paused,
// and says whether it did.
bool shell_start();
bool shell_handle_event(const PlatformEvent& event);
bool shell_tick_if_due();

// What a run adds around each tick (null: nothing). input may change the tick's input before the
// tick (a replay's keys and clock, a practice start's Space); false: no tick runs now, as at a
// replay's end. after looks at the tick once it has run: its input and the root task's update
// function before and after it. shown comes once the tick's frame is on the screen, for what
// the frame need not wait for (the records written to disk).
struct ShellTickHooks {
    bool (*input)(TickInput* input);
    void (*after)(const TickInput& input, TaskFn before, TaskFn after);
    void (*shown)();
    // R between ticks: the run's retry, if it has one (null: R does nothing).
    bool (*retry)();
};
void shell_set_tick_hooks(const ShellTickHooks& hooks);

// The game's speed (one of GAME_SPEEDS) from now on, kept in the preferences; the run keeps the
// lowest it was played at.
void shell_set_speed(int percent);
// The pause plate's words from the next pause on (null: the keyboard's), for the page, which
// stands on the shell alone.
void shell_set_pause_text(const char* text);
// The machine's clock at which the next tick is due (the game's clock at its speed).
uint32_t shell_next_tick_at();
