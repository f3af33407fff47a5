// The stage's enemies and their balls over the ticks of play, run by the game's own enemy and
// shot code: what the editor's tick slider shows, and what the checks look at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The most enemy-ticks a timeline follows (the enemies of the list times the ticks, tick 0
// included): 16 bytes of boxes each, so 16 MB of boxes at most, and a bound on the time it takes.
// A stage with more enemies is followed for fewer ticks.
constexpr int64_t TIMELINE_MAX_ENEMY_TICKS = 1000000;

struct EnemyTimeline {
    int32_t asked = 0;              // ticks of play asked for
    int32_t ticks = 0;              // ticks of play after the start (tick 0: the start positions),
                                    // fewer than asked when the enemies are too many
    int32_t enemies = 0;            // enemies in the list
    std::vector<int32_t> boxes;     // tick by tick, enemy by enemy: x, y, w, h
    std::vector<uint32_t> shot_at;  // ticks + 2 entries: tick t's shots are shot_at[t]..[t+1]
    std::vector<int32_t> shots;     // x, y of each live enemy shot, truncated
    std::vector<int32_t> leaves;    // per enemy: first tick its box is not inside the map, or -1
    std::vector<int32_t> in_blocks; // per enemy: first tick its box overlaps a block, or -1
    int32_t pool_full = -1;         // first tick after which the task pool had no free slot
    // Shots that left the map, which nothing but an enemy box stops: the first of each velocity.
    struct LostShot {
        int32_t tick;
        float vx, vy;
    };
    std::vector<LostShot> lost;
};

// Loads the text and runs its enemies for ticks ticks of play, or as many as
// TIMELINE_MAX_ENEMY_TICKS allows; false when the game rejects the file. With record false only
// the first ticks and events are kept, not every position.
bool run_enemy_timeline(const char* text, size_t size, int32_t ticks, bool record,
                        EnemyTimeline* out);
