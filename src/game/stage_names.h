// How many stages a game has and how their files and records are named: apart from the stage
// reader, so that the records and their tools name stages without the game itself.
#pragma once

#include <cstdint>
#include <string>

// The stages of the shipped game, and the most a pack of the player's own holds.
constexpr int32_t MAX_STAGES = 15;

// A stage's file is named by its number: "stage", the number in two digits, ".std"
// (stage01.std). The records and the replays name a stage by the same stem (stage01,
// stage01.keys). The page's scripts make the same names from these (page_names.js).
constexpr char STAGE_NAME_PREFIX[] = "stage";
constexpr int32_t STAGE_NUMBER_DIGITS = 2;
constexpr char STAGE_FILE_SUFFIX[] = ".std";

// "stage07" for stage 7.
std::string stage_name(int stage);
// "stage07.std" for stage 7.
std::string stage_file_name(int stage);
// The number NN of a stage file's name stageNN.std (0 to 99), else -1.
int stage_file_number(const std::string& name);
