// The options screen, drawn by the shell over the paused picture or the title: every choice
// settings.ini keeps (the window, the scaling, the sound, the game's speed, the palette, the aim
// line, fire held or toggled, the timer, the ghost, the letters' size and each action's keys),
// driven by the keys or a pad, each change written to settings.ini at once. A new key for an
// action is pressed on the screen and refused for what the settings file refuses.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>

// How many rows the screen has, and each one's label ("SPEED", "KEYS FIRE"), top first.
extern const int OPTION_ROWS;
std::string option_label(int row);

struct OptionsScreen {
    bool open = false;
    int row = 0;
    int binding = -1;   // the action waiting for its new key; -1 for none
    std::string status; // a refused key, or the file not written, until the next change
    bool pad = false;   // the help line in a pad's words
};
extern OptionsScreen g_options;

// Where each change is written (empty: nowhere).
void options_keep_in(const std::string& path);
// What the game keeps of itself between runs: the preferences with the timer, the ghost, the
// keys shown and the set of stages as they are now.
PlatformPreferences kept_preferences();

void options_screen_show();
// One of the screen's events; false once it has closed.
bool options_screen_event(const PlatformEvent& event);
// The value a row shows now ("FULL SCREEN", "70 %", "SPACE").
std::string option_value(int row);
void draw_options_screen(uint8_t* pixels, int32_t pitch);
