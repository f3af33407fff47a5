// The map task: the camera, the goal animation, the background and the visible tiles.
#pragma once

#include "tasks/tasks.h"

#include <cstdint>

struct MapRecord;
struct PlayerRecord;

void map_scroll(Task* task);
void map_frozen(Task* task);
void free_tiles(Task* task);

// The camera the map's tick sets for the player's box where it stands (the stage editor shows it).
void follow_player(MapRecord* map, const PlayerRecord* player);

// The index of the tile holding a map position: division by the 48-pixel tile rounded down.
// Positions are sums of a few 32-bit values, far inside the +-12 billion pixels for which the
// shift by a whole number of tiles keeps the division unsigned, without a branch.
inline int64_t tile_of(int64_t position) {
    constexpr int64_t SHIFT_TILES = int64_t{1} << 28;
    return (int64_t)((uint64_t)(position + 48 * SHIFT_TILES) / 48) - SHIFT_TILES;
}

// Draws the w x h rectangle at the top-left corner of a sprite slot with its top-left corner at
// a map position, through the map's camera. A slot outside the sprite table draws nothing.
void draw_in_map(const MapRecord* map, int32_t sprite, int64_t x, int64_t y, int32_t w, int32_t h);
