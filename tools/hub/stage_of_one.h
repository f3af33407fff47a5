// A hub stage played as the game plays a pack of a player's own stages: its text the only
// stage of a folder of its own, the pictures and sounds the game's. For a job's process only:
// the stage folder and the stage count are the game's for the rest of the process.
#pragma once

#include <string>

#include <sys/types.h>

struct StageOfOne {
    std::string folder; // stage_folder_of(the job's process); removed by close_stage_of_one
};

// The folder a job's process keeps its stage in, under TMPDIR: named for the process, so that
// the worker removes it after a job that died before it could.
std::string stage_folder_of(pid_t job);

// Checks the text with the game's stage reader, writes it as stage01.std into a fresh folder
// and makes it the game's one stage. False, with the reader's or the system's reason in
// *error, when the stage cannot be played.
bool open_stage_of_one(const std::string& text, StageOfOne* stage, std::string* error);
void close_stage_of_one(StageOfOne* stage);
