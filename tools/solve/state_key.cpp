#include "state_key.h"

#include "game/keys.h"
#include "game/player.h"

#include <cmath>

namespace {

constexpr double PLACE_CELL = 4.0;
// Shots: 150 ms steps of the cool-down, which ends after 600 ms.
constexpr uint32_t COOL_DOWN_STEP_MS = 150;
constexpr uint32_t COOL_DOWN_STEPS = 5;
// Enemies and shots farther than this from the balloon are not told apart by where they are:
// their timing matters once the balloon comes near, and it can wait for them there.
constexpr double NEAR = 6.0 * TILE_SIZE;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

bool key_down(KeyState k) {
    return k == KEY_STATE_PRESSED || k == KEY_STATE_HELD;
}

// An enemy's firing clock past its last entry's time can never fire again (no entry resets
// it): every such value is the same.
int64_t firing_clock(const EnemyRecord* e) {
    int32_t last = 0;
    for (int32_t i = 0; i < e->shot_count; ++i)
        last = e->shots[i].time > last ? e->shots[i].time : last;
    return e->shot_clock > last ? (int64_t)last + 1 : e->shot_clock;
}

// Whether a box lies within reach of the balloon's: closer than NEAR pixels on both axes.
bool near(const PlayerRecord* p, double left, double top, double right, double bottom) {
    return left < (double)p->x + TILE_SIZE + NEAR && (double)p->x - NEAR < right &&
           top < (double)p->y + TILE_SIZE + NEAR && (double)p->y - NEAR < bottom;
}

uint64_t mix_world(uint64_t h, const GameRecord* game, const PlayerRecord* p) {
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        Task* t = game->enemies[i];
        if (!t) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(t);
        if (e->defeated || t->update == idle) {
            h = mix(h, 1000 + (uint64_t)i);
            continue;
        }
        if (!near(p, e->x, e->y, (double)e->x + e->w, (double)e->y + e->h)) continue;
        h = mix(h, (uint64_t)(uint32_t)e->x);
        h = mix(h, (uint64_t)(uint32_t)e->y);
        h = mix(h, (uint64_t)e->move_index << 32 | (uint32_t)e->move_frames);
        h = mix(h, (uint64_t)firing_clock(e));
    }
    for (Task* t = g_task_pool.head; t; t = t->next) {
        if (t->priority != PRIORITY_SHOT || t->status != TASK_ACTIVE) continue;
        const ShotRecord* b = record_of<ShotRecord>(t);
        if (b->from_player || !near(p, b->x, b->y, (double)b->x + b->w, (double)b->y + b->h))
            continue;
        h = mix(h, (uint64_t)(int64_t)std::floor((double)b->x / PLACE_CELL) << 32 |
                       (uint32_t)(int64_t)std::floor((double)b->y / PLACE_CELL));
    }
    return h;
}

} // namespace

uint64_t state_key(const GameRecord* game, uint32_t clock) {
    const PlayerRecord* p = record_of<PlayerRecord>(game->player_task);
    uint64_t h = 0;
    h = mix(h, (uint64_t)(int64_t)std::floor((double)p->x / PLACE_CELL));
    h = mix(h, (uint64_t)(int64_t)std::floor((double)p->y / PLACE_CELL));
    h = mix(h, (uint64_t)std::lround((double)p->vx) + 64);
    h = mix(h, (uint64_t)std::lround((double)p->vy) + 64);
    h = mix(h, (uint64_t)p->aim);
    uint32_t cool = 0;
    if (p->shot_tick != 0) {
        cool = 1 + (clock - p->shot_tick) / COOL_DOWN_STEP_MS;
        if (cool > COOL_DOWN_STEPS) cool = COOL_DOWN_STEPS;
    }
    h = mix(h, cool);
    h = mix(h, (key_down(g_player_keys.up) ? 1u : 0u) | (key_down(g_player_keys.down) ? 2u : 0u));
    const MapRecord* map = record_of<MapRecord>(game->map_task);
    h = mix(h, map->one_up_taken);
    return mix_world(h, game, p);
}
