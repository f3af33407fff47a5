// What the editor page asks of the game's code, as JSON text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file as the editor shows it: time limit, size, the tiles as written (the start tile
// included), every enemy of the list (empty records for those without a block) with its entries'
// words and numbers, and the problems of check_stage. "ok" is false when the game rejects it.
std::string stage_json(const char* text, size_t size);

// The game's records after its loader has read the file: what the round trip must keep.
std::string loaded_json(const char* text, size_t size);

// The enemies' boxes and their shots over the ticks of play (enemy_timeline.h).
std::string timeline_json(const char* text, size_t size, int32_t ticks);

// The picture file of each sprite slot during a stage ("" where the slot holds none).
std::string sprites_json();
