// Shots: fired by the player and by enemies, they fly straight until a block or an enemy stops
// them.
#pragma once

#include "tasks/tasks.h"

#include <cstdint>

// Every shot is 8 x 8 pixels, drawn from sprite slot 11.
constexpr int SHOT_SIZE = 8;

void shot_fly(Task* task);

// Creates a shot task (priority 40, owner the root task) at a map position with a velocity in
// pixels per tick. Null when the task pool is full: then no shot is fired.
Task* shot_create(Task* root, float x, float y, float vx, float vy, bool from_player);

struct MapRecord;
// Whether a w x h box at (x, y) overlaps a block tile of the map (strictly). Only the tiles
// under the box are looked at; positions outside the map are empty.
bool box_hits_block(const MapRecord* map, int32_t x, int32_t y, int32_t w, int32_t h);
