/*
 * Loads a stage text into a StageWorld, steps the game's tasks one tick at a time and samples the
 * enemies and live shots into the caller's EnemyTimeline. Tick 0 is sampled right after the start,
 * before any step. The shots are found by walking the global g_task_pool, so sampling has to
 * happen between stage_world_start and stage_world_close. Positions are appended only when
 * recording; the first ticks of events are noted either way.
 */
#include "enemy_timeline.h"

#include "game/shot.h"
#include "run/stage_world.h"

#include <algorithm>
#include <cmath>

namespace {

bool inside(int64_t x, int64_t y, int64_t w, int64_t h, int64_t right, int64_t bottom) {
    return x >= 0 && y >= 0 && x + w <= right && y + h <= bottom;
}

void note_enemies(const StageWorld& world, int32_t tick, bool record, EnemyTimeline* out) {
    const MapRecord* map = world_map(&world);
    const int64_t right = (int64_t)map->width * TILE_SIZE,
                  bottom = (int64_t)map->height * TILE_SIZE;
    for (int32_t i = 0; i < out->enemies; ++i) {
        const EnemyRecord* e = world_enemy(&world, i);
        // An enemy without a record still adds four zeros, so a box can be found by tick and enemy
        // number alone.
        EnemyRecord none{};
        if (!e) e = &none;
        if (record) out->boxes.insert(out->boxes.end(), {e->x, e->y, e->w, e->h});
        if (e->w <= 0 || e->h <= 0) continue;
        if (out->leaves[(size_t)i] < 0 && !inside(e->x, e->y, e->w, e->h, right, bottom))
            out->leaves[(size_t)i] = tick;
        if (out->in_blocks[(size_t)i] < 0 && box_hits_block(map, e->x, e->y, e->w, e->h))
            out->in_blocks[(size_t)i] = tick;
    }
}

void note_shots(const StageWorld& world, int32_t tick, bool record, EnemyTimeline* out) {
    const MapRecord* map = world_map(&world);
    const double right = (double)map->width * TILE_SIZE, bottom = (double)map->height * TILE_SIZE;
    for (Task* t = g_task_pool.head; t; t = t->next) {
        if (t->status != TASK_ACTIVE || t->priority != PRIORITY_SHOT) continue;
        const ShotRecord* s = record_of<ShotRecord>(t);
        if (record) out->shots.insert(out->shots.end(), {(int32_t)s->x, (int32_t)s->y});
        bool gone = (double)s->x + SHOT_SIZE <= 0.0 || (double)s->y + SHOT_SIZE <= 0.0 ||
                    (double)s->x >= right || (double)s->y >= bottom;
        if (!gone) continue;
        // One entry per velocity keeps the list short: a shot that stays outside is met again on
        // every later tick.
        bool known = false;
        for (const EnemyTimeline::LostShot& l : out->lost)
            known = known || (l.vx == s->vx && l.vy == s->vy);
        if (!known) out->lost.push_back({tick, s->vx, s->vy});
    }
    if (record) out->shot_at.push_back((uint32_t)(out->shots.size() / 2));
    if (out->pool_full < 0 && g_task_pool.live_count >= TASK_SLOTS) out->pool_full = tick;
}

} // namespace

bool run_enemy_timeline(const char* text, size_t size, int32_t ticks, bool record,
                        EnemyTimeline* out) {
    *out = EnemyTimeline{};
    StageWorld world;
    if (!stage_world_load(&world, text, size)) {
        stage_world_close();
        return false;
    }
    out->enemies = world_game(&world)->enemy_count;
    out->asked = ticks;
    // Tick 0 is sampled too, hence the minus 1: 1000 enemies give 1000000 / 1000 - 1 = 999 ticks,
    // which is 1000 samples. With 600000 enemies the result is 0 and only the start is sampled.
    out->ticks = out->enemies > 0
                     ? (int32_t)std::min<int64_t>(
                           ticks, std::max<int64_t>(TIMELINE_MAX_ENEMY_TICKS / out->enemies - 1, 0))
                     : ticks;
    out->leaves.assign((size_t)out->enemies, -1);
    out->in_blocks.assign((size_t)out->enemies, -1);
    if (record) out->shot_at.push_back(0);
    stage_world_start(&world);
    for (int32_t tick = 0; tick <= out->ticks; ++tick) {
        if (tick > 0) task_run_tick();
        note_enemies(world, tick, record, out);
        note_shots(world, tick, record, out);
    }
    stage_world_close();
    return true;
}
