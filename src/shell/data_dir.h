// Where the game's data lives when the current directory does not hold it.
#pragma once

// Changes into the data folder that ships with the program unless the current directory
// already has a bmp folder: the source tree's data for a build, else <prefix>/share/skyframe
// found relative to the executable at exe_path. Returns false when neither exists.
bool enter_data_dir(const char* exe_path);
