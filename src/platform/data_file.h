// Opening the game's data files, and the one line on standard error that tells a player or a
// stage author which file failed to load and why. The screen shows no more than it always did.
#pragma once

#include <cstdio>
#include <string>

// A data path (a backslash between folders) as the system and the player write it.
std::string native_data_path(const char* path);

// platform_fopen for reading a data file; null with the reason in *why ("cannot open: No such
// file or directory", "is a directory") when there is nothing to read.
FILE* open_data_file(const char* path, const char* mode, std::string* why);

// "skyframe: bmp/block.bmp: not a BMP file" on standard error, with the path as the player
// sees it (slashes). Once per file per run: a stage tried again on every tick, or a picture
// reloaded after a loss, says it the first time only.
void report_load_failure(const char* path, const std::string& why);

// Forgets which files were reported, for tests that start a run afresh.
void forget_load_failures();
