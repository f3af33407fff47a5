// The coarse key under which the search counts two states of play as the same: the balloon's
// place to 4 pixels, its velocity to 1 pixel per tick, the aim, how soon it may fire again,
// whether Up or Down is down, which enemies are gone, the one-up, and on stages whose enemies
// move or fire, the time to within a few ticks.
#pragma once

#include "game/records.h"

#include <cstdint>

// Whether the stage changes with time by itself: an enemy that moves or fires.
bool stage_is_timed(const GameRecord* game);

uint64_t state_key(const GameRecord* game, uint32_t clock, uint32_t play_ticks, bool timed);
