#include "state_key.h"

#include "game/player.h"

#include <cmath>

namespace {

constexpr double PLACE_CELL = 4.0;
// Shots: 150 ms steps of the cool-down, which ends after 600 ms.
constexpr uint32_t COOL_DOWN_STEP_MS = 150;
constexpr uint32_t COOL_DOWN_STEPS = 5;
constexpr uint32_t TIME_BUCKET_TICKS = 6;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

bool key_down(KeyState k) { return k == KEY_STATE_PRESSED || k == KEY_STATE_HELD; }

} // namespace

bool stage_is_timed(const GameRecord* game) {
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        Task* t = game->enemies[i];
        if (!t) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(t);
        if (e->move_count > 0 || e->shot_count > 0) return true;
    }
    return false;
}

uint64_t state_key(const GameRecord* game, uint32_t clock, uint32_t play_ticks, bool timed) {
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
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        Task* t = game->enemies[i];
        if (t && (record_of<EnemyRecord>(t)->defeated || t->update == idle)) h = mix(h, 1000 + (uint64_t)i);
    }
    const MapRecord* map = record_of<MapRecord>(game->map_task);
    h = mix(h, map->one_up_taken);
    if (timed) h = mix(h, play_ticks / TIME_BUCKET_TICKS);
    return h;
}
