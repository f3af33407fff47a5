// The player's choices kept between runs, as a few "key = value" lines: full screen or a window,
// mute, volume, the picture's scaling and how it is drawn, the timer, the set of stages, the
// game's speed, the aim line, fire held or toggled, the ghost raced and the tick's keys shown,
// the player's own keys for each action (keys.fire = ...) and the hub the bests go to under the
// player's name. Nothing about play is stored.
#pragma once

#include "platform/platform.h"

#include <string>

// $XDG_CONFIG_HOME/skyframe/settings.ini, or ~/.config/skyframe/settings.ini when that variable
// is unset or not an absolute path; empty when neither is known. Taken before the game changes
// into its data folder. A variable set but ignored, or no home at all, gives a line in *note.
std::string settings_path(std::string* note);

enum SettingsRead : int {
    SETTINGS_READ,       // read, or no file there yet
    SETTINGS_BROKEN,     // not read; written anew on exit
    SETTINGS_NOT_A_FILE, // a folder, a FIFO or a device: neither read nor written
};

// Reads the file over *preferences. A missing file is no error and changes nothing; a broken one
// changes nothing either and gives a one-line reason in *error.
SettingsRead read_settings(const std::string& path, PlatformPreferences* preferences,
                           std::string* error);

// The file's text for these preferences, from the text it had (empty: none): every line that is
// not one of the game's keys (comments, blank lines) stays where it was, each key's line takes
// its new value, or goes when the value is the default a missing line means, and keys the old
// text lacks follow it.
std::string settings_text(const std::string& old, const PlatformPreferences& preferences);

// Writes the file whole (its folders made if need be) through a fresh file beside it, over
// the text it had when the game can read it (settings_text); a link
// there keeps pointing at the file it names, which gets the settings. False with a one-line
// reason in *error.
bool write_settings(const std::string& path, const PlatformPreferences& preferences,
                    std::string* error);
