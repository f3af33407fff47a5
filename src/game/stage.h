// The stages' files: how many a game has, their names, and the reader.
#pragma once

#include "game/stage_names.h"
#include "tasks/tasks.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct GameRecord;

// A stage file holds at most 4 MiB, the game's, the page's and the editor's; a larger file is
// refused before it is read.
constexpr int32_t MAX_STAGE_BYTES = 4 << 20;

// Reads stage\stageNN.std into the root's record, the map and player records, and creates the
// enemy tasks. False only when the file cannot be opened (or is rejected); nothing changes then
// but the line on standard error that names the file and the reason.
bool load_stage(Task* root, int stage);

// Told the bytes of each stage file load_stage loaded, as it read them: what a host keeps
// records of is what was played, not what is on disk before or after. Null for none; the
// watcher set before is returned.
using StageReadWatcher = void (*)(int stage, const std::string& text);
StageReadWatcher watch_stage_reads(StageReadWatcher watcher);

// load_stage for a stage file's text already in memory; when it refuses the text, *rejection
// (if given) says why.
bool load_stage_text(Task* root, const char* text, size_t size, const char** rejection = nullptr);

// Frees the enemy list (allocated by the loader with calloc) and leaves it empty: enemies null,
// enemy_count 0. The root's cleanup and the clearing of the record use it.
void release_enemy_list(GameRecord* game);
