// The map task: the camera, the goal animation, the background and the visible tiles.
#pragma once

#include "tasks/tasks.h"

#include <cstdint>

struct MapRecord;

void map_wait(Task* task);
void map_scroll(Task* task);
void map_frozen(Task* task);
void free_tiles(Task* task);

// The index of the tile holding a map position: division by the 48-pixel tile rounded down.
inline int64_t tile_of(int64_t position) {
    return position >= 0 ? position / 48 : -((-position + 47) / 48);
}

// Draws the w x h rectangle at the top-left corner of a sprite slot with its top-left corner at
// a map position, through the map's camera. A slot outside the sprite table draws nothing.
void draw_in_map(const MapRecord* map, int32_t sprite, int64_t x, int64_t y, int32_t w, int32_t h);
