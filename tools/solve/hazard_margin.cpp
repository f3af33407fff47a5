/*
 * Tells whether the balloon is within a given margin of bursting, by testing its position against
 * hazards grown by that margin. hazard_within reads the player's position once and asks about
 * needles, enemies and enemy shots in turn, stopping at the first hit. It only reads the game's
 * state.
 */
#include "hazard_margin.h"

#include <cmath>

namespace {

constexpr double NEEDLE_REACH = 34.0;
// An enemy shot bursts the balloon only within the frame's inner box, 10 to 38 pixels in.
constexpr double SHOT_INSET = 10.0, SHOT_SIDE = 28.0;

// The comparisons are strict, so boxes that merely touch do not overlap: a right edge at 48 and a
// left edge at 48 give false.
bool overlaps(double l1, double t1, double r1, double b1, double l2, double t2, double r2,
              double b2) {
    return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}

bool near_needle(const MapRecord* map, double x, double y, double margin) {
    const double reach = NEEDLE_REACH + margin;
    // Only tiles whose corner could lie within reach are visited. floor rounds down for negative
    // values too, and the loops cut the range to the map.
    const int32_t c0 = (int32_t)std::floor((x - reach) / TILE_SIZE);
    const int32_t c1 = (int32_t)std::floor((x + reach) / TILE_SIZE);
    const int32_t r0 = (int32_t)std::floor((y - reach) / TILE_SIZE);
    const int32_t r1 = (int32_t)std::floor((y + reach) / TILE_SIZE);
    for (int32_t r = r0 < 0 ? 0 : r0; r <= r1 && r < map->height; ++r) {
        for (int32_t c = c0 < 0 ? 0 : c0; c <= c1 && c < map->width; ++c) {
            if (map->tiles[r * map->width + c] != TILE_NEEDLE) continue;
            const double dx = x - c * TILE_SIZE, dy = y - r * TILE_SIZE;
            // The limit itself counts: with margin 6 the reach is 40, and an offset of 24 by 32
            // gives 1600 <= 1600.
            if (dx * dx + dy * dy <= reach * reach) return true;
        }
    }
    return false;
}

bool near_enemy(const GameRecord* game, double x, double y, double m) {
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        Task* t = game->enemies[i];
        if (!t || t->update == idle) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(t);
        // Only the value 1 counts as harmful, not every nonzero value.
        if (e->harmful != 1 || e->defeated) continue;
        if (overlaps(x, y, x + TILE_SIZE, y + TILE_SIZE, e->x - m, e->y - m, e->x + e->w + m,
                     e->y + e->h + m))
            return true;
    }
    return false;
}

bool near_shot(double x, double y, double m) {
    const double l = x + SHOT_INSET, t = y + SHOT_INSET;
    for (Task* task = g_task_pool.head; task; task = task->next) {
        if (task->priority != PRIORITY_SHOT || task->status != TASK_ACTIVE) continue;
        const ShotRecord* b = record_of<ShotRecord>(task);
        // The player's own shots are no hazard.
        if (b->from_player) continue;
        if (overlaps(l, t, l + SHOT_SIDE, t + SHOT_SIDE, b->x - m, b->y - m, b->x + b->w + m,
                     b->y + b->h + m))
            return true;
    }
    return false;
}

} // namespace

// The player and map tasks must exist, since their records are read without a check.
bool hazard_within(const GameRecord* game, int32_t margin) {
    const PlayerRecord* p = record_of<PlayerRecord>(game->player_task);
    const double x = p->x, y = p->y, m = margin;
    return near_needle(record_of<MapRecord>(game->map_task), x, y, m) ||
           near_enemy(game, x, y, m) || near_shot(x, y, m);
}
