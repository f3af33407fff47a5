// Hazards seen as larger than they are: a plan that keeps this far from every needle, harmful
// enemy and enemy shot survives keys pressed a tick or two late.
#pragma once

#include "game/task_records.h"

#include <cstdint>

// Whether the balloon as it stands is within `margin` pixels of bursting: closer than 34 +
// margin pixels (corner to corner) to a needle, its frame within margin pixels of a harmful
// enemy's box, or its inner 28x28 box within margin pixels of an enemy shot.
bool hazard_within(const GameRecord* game, int32_t margin);
