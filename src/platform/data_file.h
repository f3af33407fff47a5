// Opening the game's data files, and the one line on standard error that tells a player or a
// stage author which file failed to load and why. The screen shows no more than it always did.
#pragma once

#include "platform/whole_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

// A data path (a backslash between folders) as the system and the player write it. The stage
// files (stage\stageNN.std) are looked for in the stage folder when one is set.
std::string native_data_path(const char* path);

// The folder the stage files are read from instead of the data folder's stage/ (a pack of the
// player's own stages, the pictures and sounds still the game's); "" for the data folder's.
void set_stage_folder(const std::string& folder);
const std::string& stage_folder();

// Pictures and sounds: none of the game's comes near; a far larger file is nobody's picture.
constexpr size_t DATA_FILE_MAX_BYTES = (size_t)16 << 20;

// A data file opened for reading as open_regular_file opens it (a regular file only, without
// waiting, of at most DATA_FILE_MAX_BYTES); null with the reason in *why ("cannot open: No such
// file or directory", "is a directory", "is a FIFO, not a regular file") when there is nothing
// to read.
FILE* open_data_file(const char* path, std::string* why);

// The stamp of the file at a data path; false when there is no regular file to examine.
bool data_file_stamp(const char* path, FileStamp* stamp);

// "skyframe: bmp/block.bmp: not a BMP file" on standard error, with the path as the player
// sees it (slashes). Once per file per run: a stage tried again on every tick, or a picture
// reloaded after a loss, says it the first time only.
void report_load_failure(const char* path, const std::string& why);

// The same line for a file that loaded all the same, with something wrong that the player sees
// (a short colour table); no box that follows names it.
void report_load_flaw(const char* path, const std::string& what);

// Forgets which files were reported, for tests that start a run afresh.
void forget_load_failures();
