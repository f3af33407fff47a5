#include "game/shot.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/map.h"
#include "game/task_records.h"
#include "platform/numeric.h"

namespace {

// A player shot defeats every enemy it overlaps, harmful or not; true when it hit any.
bool defeat_enemies(const GameRecord* game, int32_t a, int32_t b, int32_t w, int32_t h) {
    bool hit = false;
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        Task* task = game->enemies[i];
        if (!task) continue;
        EnemyRecord* e = record_of<EnemyRecord>(task);
        if (a < (int64_t)e->x + e->w && e->x < (int64_t)a + w && b < (int64_t)e->y + e->h &&
            e->y < (int64_t)b + h && e->defeated != 1) {
            e->defeated = 1;
            hit = true;
        }
    }
    return hit;
}

// Enemy shots burst the balloon only within its inner box, 10 to 38 pixels inside the frame.
void test_balloon(GameRecord* game, int32_t a, int32_t b, int32_t w, int32_t h) {
    PlayerRecord* player = record_of<PlayerRecord>(game->player_task);
    if ((double)a + w > (double)player->x + 10.0 && (double)player->x + 38.0 > (double)a &&
        (double)b + h > (double)player->y + 10.0 && (double)player->y + 38.0 > (double)b) {
        game->outcome = OUTCOME_MISS;
        player->shot_tick = 0;
    }
}

} // namespace

bool box_hits_block(const MapRecord* map, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Tile (j, i) overlaps the box when x < j*48 + 48 and x + w > j*48, and so on for rows:
    // exactly the columns from the one holding x to the one holding x + w - 1.
    int64_t first_column = tile_of(x), last_column = tile_of((int64_t)x + w - 1);
    int64_t first_row = tile_of(y), last_row = tile_of((int64_t)y + h - 1);
    if (first_column < 0) first_column = 0;
    if (first_row < 0) first_row = 0;
    if (last_column >= map->width) last_column = (int64_t)map->width - 1;
    if (last_row >= map->height) last_row = (int64_t)map->height - 1;
    for (int64_t i = first_row; i <= last_row; ++i)
        for (int64_t j = first_column; j <= last_column; ++j)
            if (map->tiles[i * map->width + j] == TILE_BLOCK) return true;
    return false;
}

Task* shot_create(Task* root, float x, float y, float vx, float vy, bool from_player) {
    Task* task = task_create(shot_fly, nullptr, PRIORITY_SHOT);
    if (!task) return nullptr;
    task->owner = root;
    ShotRecord* shot = record_of<ShotRecord>(task);
    shot->sprite = SPRITE_SHOT;
    shot->vx = vx;
    shot->vy = vy;
    shot->x = x;
    shot->y = y;
    shot->w = SHOT_SIZE;
    shot->h = SHOT_SIZE;
    shot->from_player = from_player ? 1 : 0;
    return task;
}

// Every test of a tick uses the next position truncated, and all of them run even after an
// earlier one has stopped the shot; the stored position moves by the exact velocity.
void shot_fly(Task* task) {
    ShotRecord* shot = record_of<ShotRecord>(task);
    GameRecord* game = owner_game(task);
    const MapRecord* map = record_of<MapRecord>(game->map_task);
    if (game->phase >= PHASE_PLAY) {
        int32_t a = trunc_to_int((double)shot->x + (double)shot->vx);
        int32_t b = trunc_to_int((double)shot->y + (double)shot->vy);
        bool stopped = box_hits_block(map, a, b, shot->w, shot->h);
        if (shot->from_player == 1 && defeat_enemies(game, a, b, shot->w, shot->h)) stopped = true;
        if (shot->from_player == 0) test_balloon(game, a, b, shot->w, shot->h);
        if (stopped) task_kill(task);
        shot->x = (float)((double)shot->x + (double)shot->vx);
        shot->y = (float)((double)shot->y + (double)shot->vy);
    }
    if (g_draw_frames)
        draw_in_map(map, shot->sprite, trunc_to_int(shot->x), trunc_to_int(shot->y), shot->w,
                    shot->h);
}
