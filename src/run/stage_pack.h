// A pack of the player's own stages: a folder of stage01.std, stage02.std, ... played as a whole
// game with the game's own pictures and sounds.
#pragma once

#include <string>

// The stages of the pack in the folder: stage01.std onwards, as many as follow without a gap
// (at most MAX_STAGES), each of them read by the game's stage reader. False with a one-line
// reason in *error when there is no stage01.std, a stage cannot be read or the reader refuses
// it; *ignored names a file of the folder's stageNN.std that is not played because of a gap
// or the limit ("" when there is none).
bool check_stage_pack(const std::string& folder, int* count, std::string* ignored,
                      std::string* error);

// Checks the pack as above and makes it the game's stages: the stage files come from the
// folder, and the game ends after its last stage. A relative folder is taken from the current
// folder now, so that it means what it meant where the program was started: call it before
// changing into the data folder. A file not played is said on one line of standard error.
// False, changing nothing, with the reason in *error when it cannot be played.
bool use_stage_pack(const std::string& dir, std::string* error);
