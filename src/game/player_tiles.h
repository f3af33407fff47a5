// The balloon against the map's tiles: a needle within reach bursts it, a block in its way stops
// it. Only the tiles it can reach this tick are visited.
#pragma once

#include "game/task_records.h"

// The predicted top-left corner of the balloon's box after this tick's move.
struct Prediction {
    int32_t px, py;
};
Prediction predict(const PlayerRecord* p);

// One tile's test: the needle test for a needle, the contact rule for a block (which predicts
// again from the velocity it leaves); other tiles take no part.
void tile_contact(GameRecord* game, PlayerRecord* p, const MapRecord* map, int32_t column,
                  int32_t row, Prediction* at);

// tile_contact for every tile that can touch the balloon this tick, row by row from the top and
// each row from the left: the same outcome as a test of every tile of the map in that order.
void tile_contacts(GameRecord* game, PlayerRecord* p, const MapRecord* map, Prediction* at);
