// Where the game's data lives when the current directory does not hold it.
#pragma once

#include <string>
#include <vector>

// The running program's own file: what /proc/self/exe names, else argv0 as it stands (a
// program started through PATH has no directory in argv0).
std::string executable_path(const char* argv0);

// Only a folder with bmp/, sound/ and stage/ in it holds the game's data.
bool is_data_dir(const std::string& dir);

// Where the data is looked for, in order: the current directory ("./"), then
// <prefix>/share/games/skyframe found relative to the executable at exe_path
// (<prefix>/bin/skyframe), then, for a program in the build folder only, the source tree's data.
std::vector<std::string> data_dir_places(const char* exe_path);

// Changes into the first of the places that holds the data. False when none does, with the
// places looked at in *looked ("./, /usr/share/games/skyframe, ...") when looked is given.
bool enter_first_data_dir(const std::vector<std::string>& places, std::string* looked);
// The same over data_dir_places(exe_path).
bool enter_data_dir(const char* exe_path, std::string* looked = nullptr);

// What the game says when no data was found in the places it looked at by itself.
std::string missing_data_message(const std::string& looked);
// What it says when the folder named with --data cannot be entered or lacks the data.
std::string named_data_message(const std::string& dir);

// What entering the data folder came to.
struct DataDirEntry {
    bool entered;
    std::string message; // when not entered: what the game says (one of the two above)
    const char* lacking; // the game's folder (bmp, sound, stage) a named folder lacks, else null
};
// Changes into the folder named with --data (dir), or with none named into the first of the
// usual places that holds the data (data_dir_places of the program argv0 started); a named
// folder must hold the data too.
DataDirEntry enter_game_data(const std::string& dir, const char* argv0);
