// A human-paced player: closed-loop play of the real game by a player who sees it late and
// presses imprecisely. Every three ticks it decides its keys from the game as it was six ticks
// before, predicted forward over the keys it meant to press since; it plans with the search,
// under a budget of states for each decision, with hazards counted 6 pixels larger on every
// side and the one-up left alone. Each key change it makes comes 0 to 2 ticks late (at random
// from its seed), and never sooner than three ticks after the change before. A stage it clears
// is one an attentive person can clear.
#pragma once

#include "play.h"

#include <cstdint>

struct HumanSettings {
    uint64_t seed = 1;
    uint64_t decision_states = 1500; // the search's budget for each decision
};

enum HumanEnd : int { HUMAN_CLEARED, HUMAN_BURST, HUMAN_TIME_OVER };

struct HumanRun {
    HumanEnd end = HUMAN_BURST;
    uint32_t end_tick = 0; // the tick of play (1 = the first) in which the run ended
    bool one_up_taken = false;
};

// Plays from the start of play of a stage (the game as play_to_stage leaves it) until the goal,
// a burst or the time over; every tick is written down in play->script.
HumanRun play_human(Play* play, const HumanSettings& settings);
