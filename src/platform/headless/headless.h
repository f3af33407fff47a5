// Controls of the headless backend: the caller sets the clock and the keys, queues events,
// and reads back the message boxes that would have been shown.
#pragma once

#include "platform/platform.h"
#include "platform/screen.h"

#include <cstdint>
#include <string>
#include <vector>

struct HeadlessMessageBox {
    std::string text;
    std::string caption; // empty when has_caption is false
    bool has_caption;
    bool owned;
    std::string cause; // the line the box shows under its text; empty when none was set
};

// Back to program start: clock 0, no key down, no events, no boxes, no window, the screen and
// the sound device closed, the preferences as at start.
void headless_reset();
// The clock and the keys are also the current tick's input from the moment they are set.
void headless_set_tick_count(uint32_t ms);
void headless_advance(uint32_t ms);
void headless_set_key(int virtual_key, bool down);
// Queues an event behind the pending ones.
void headless_push_event(PlatformEventKind kind);
// Queues an event that becomes pending when the clock reaches tick; a wait for a later
// deadline ends there, with the clock set to tick.
void headless_push_event_at(uint32_t tick, PlatformEventKind kind);
// The same for an event with its details (a pad's key, an options screen's key).
void headless_push(const PlatformEvent& event);
void headless_push_at(uint32_t tick, const PlatformEvent& event);
// How many queued events are pending at the clock's time.
int headless_pending_events();
// Makes the next platform_window_create fail.
void headless_fail_window_create(bool fail);
bool headless_window_exists();
bool headless_cursor_shown();

std::vector<HeadlessMessageBox>& headless_message_boxes();
// The window's operations in the order they ran ("window_create", "window_destroy",
// "cursor_hidden", "cursor_shown", "message_box"), each with whether the screen and the sound
// device were open at that moment.
struct HeadlessCall {
    std::string name;
    bool screen_open;
    bool audio_open;
};
std::vector<HeadlessCall>& headless_calls();
// Adds an entry, for tests that mark moments of their own among the window's operations.
void headless_note_call(const char* name);

// The screen (headless_display.cpp). A present converts the frame through the palette into a
// 640x480 buffer of 0x00RRGGBB pixels, which the caller can read.
// Makes the next screen_open fail at the given step (SCREEN_OPEN: succeed), so that
// display_init fails there with that step's message.
void headless_fail_screen_at(ScreenResult step);
// Makes display_init fail without a message of its own (no display device).
void headless_fail_display_open(bool fail);
bool headless_screen_is_open();
// The last presented frame, 640 pixels a row, and how many frames were presented.
const uint32_t* headless_screen_pixels();
uint32_t headless_present_count();
// What a lost display does: every surface is lost at once.
void headless_lose_surfaces();
// Back to a closed screen with no failure set and no frame presented.
void headless_display_reset();

// The sound device: no device, the same mixer. Tests pull the mixed frames themselves.
// Makes platform_audio_open fail while set.
void headless_fail_audio_open(bool fail);
bool headless_audio_open();
// Back to a closed device with no failure set.
void headless_audio_reset();
// Mixes the next `frames` stereo frames into out (2 * frames values), as the device's callback
// would; works whether or not the device is open.
void headless_pull_audio(int16_t* out, int frames);
