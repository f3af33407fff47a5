// The desktop's own controls, which only the SDL backend has: the player's keys and the
// gamepads' mapping file. The game program sets them up before it opens its window.
#pragma once

#include "platform/platform.h"

#include <cstdio>
#include <string>

// Binds each action to the keys the settings name for it (SDL's key names, several separated
// by commas); an empty text keeps the action's default (Up, Down, Space, P and Pause, M). A name
// SDL does not know, Escape (which always quits), or a key another action keeps: one line on
// standard error, and that name is left out; an action left without keys keeps its default.
void platform_bind_keys(const std::string names[KEY_ACTIONS]);
// The names of an action's keys as the settings write them ("P, Pause").
std::string platform_key_names(int action);
// Binds the actions to the keys named, as platform_bind_keys does, when none of the names of
// `action` is refused; else false, the keys as they were, and what platform_bind_keys would
// have said of the first of them in *refused.
bool platform_rebind_keys(const std::string names[KEY_ACTIONS], int action, std::string* refused);
// The window full screen (true) or in a window, as Alt+Enter switches it.
void platform_set_full_screen(bool on);
// While on, the keys and pad buttons are the shell's options screen's (PLATFORM_EVENT_MENU),
// bound ones too; Escape still quits and Alt+Enter still switches the window.
void platform_set_menu_mode(bool on);
// What --keys prints: each action's keys, the fixed keys, and the pad's buttons.
void platform_print_controls(FILE* out);
// The user's own gamepad mappings (SDL's gamecontrollerdb.txt format), read as the pads start,
// before any pad is opened; a missing file is no error.
void platform_set_pad_mappings_file(const std::string& path);
