// Where the game's data lives when the current directory does not hold it.
#pragma once

#include <string>

// The running program's own file: what /proc/self/exe names, else argv0 as it stands (a
// program started through PATH has no directory in argv0).
std::string executable_path(const char* argv0);

// Changes into the data folder that ships with the program unless the current directory
// already has a bmp folder: <prefix>/share/skyframe found relative to the executable at
// exe_path (<prefix>/bin/skyframe), else the source tree's data for a build. Returns false
// when neither exists.
bool enter_data_dir(const char* exe_path);
