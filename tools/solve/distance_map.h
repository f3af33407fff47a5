// How far the balloon is from the goal, along a path it could fly: distances over the places the
// balloon's box can stand, on a grid of 4-pixel cells, found from the goal outwards.
#pragma once

#include "game/task_records.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DistanceMap {
    int32_t columns = 0, rows = 0; // cells
    std::vector<float> pixels;     // per cell, row by row; UNREACHABLE where no path leads
};

constexpr int32_t DISTANCE_CELL = 4;
constexpr float UNREACHABLE = 1e9f;

// Blocks and needles stand in the way. Enemies that never move (harmful ones and platforms)
// make a path through them dearer, since a shot clears them; enemies that move, and those
// already shot, are left out. A map is made once for the same tiles, goal and enemies in the way
// and then kept: the human-paced player searches anew every three ticks, each time over the same
// few maps.
std::shared_ptr<const DistanceMap> distance_map_for(const MapRecord* map, const GameRecord* game);

// Which of the enemies the map counts have been shot since, as a set of bits (enemies beyond
// the 64th are not told apart): a different set wants a different map.
uint64_t cleared_enemies(const GameRecord* game);

// Distance in pixels from the balloon's box at (x, y) to a box that takes the goal; a box
// standing a little into an obstacle (as one resting on a floor does) reads its nearest
// open neighbour.
float distance_to_goal(const DistanceMap& d, float x, float y);
