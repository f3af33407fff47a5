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
// What --keys prints: each action's keys, the fixed keys, and the pad's buttons.
void platform_print_controls(FILE* out);
// The user's own gamepad mappings (SDL's gamecontrollerdb.txt format), read as the pads start,
// before any pad is opened; a missing file is no error.
void platform_set_pad_mappings_file(const std::string& path);
