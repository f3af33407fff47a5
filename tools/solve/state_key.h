// The coarse key under which the search counts two states of play as the same: the balloon's
// place to 4 pixels, its velocity to 1 pixel per tick, the aim, how soon it may fire again,
// whether Up or Down is down, the one-up, which enemies are gone, and the world around the
// balloon: the place of each enemy near it and where its scripts stand, and the enemy shots
// near it. Enemies that repeat their scripts bring the world back to the same key, so waiting
// for a turret's next gap is a finite matter.
#pragma once

#include "game/task_records.h"

#include <cstdint>

uint64_t state_key(const GameRecord* game, uint32_t clock);
