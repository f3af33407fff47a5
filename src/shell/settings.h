// The player's choices kept between runs: full screen or a window, mute, volume, the timer and the
// set of stages, as a few "key = value" lines. Nothing about play is stored.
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

// Writes the file whole (its folders made if need be) through a fresh file beside it; a link
// there keeps pointing at the file it names, which gets the settings. False with a one-line
// reason in *error.
bool write_settings(const std::string& path, const PlatformPreferences& preferences,
                    std::string* error);
