// The player's choices kept between runs: full screen or a window, mute, volume and the timer, as a
// few "key = value" lines. Nothing about play is stored.
#pragma once

#include "platform/platform.h"

#include <string>

// $XDG_CONFIG_HOME/skyframe/settings.ini, or ~/.config/skyframe/settings.ini when that variable
// is unset or not an absolute path; empty when neither is known.
std::string settings_path();

// Reads the file over *preferences. A missing file is no error and changes nothing; a broken one
// changes nothing either and gives false with a one-line reason in *error.
bool read_settings(const std::string& path, PlatformPreferences* preferences, std::string* error);

// Writes the file whole (its folder made if need be); false with a one-line reason in *error.
bool write_settings(const std::string& path, const PlatformPreferences& preferences,
                    std::string* error);
