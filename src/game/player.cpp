#include "game/player.h"

#include "game/assets.h"
#include "game/keys.h"
#include "game/map.h"
#include "game/player_tiles.h"
#include "game/popup.h"
#include "game/shot.h"
#include "platform/numeric.h"
#include "platform/platform.h"
#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

PlayerKeys g_player_keys;

void shot_velocity(float aim, double* vx, double* vy) {
    int32_t theta = trunc_to_int(270.0 - 10.0 * (double)aim);
    if (theta < 0) theta += 360;
    double radians = theta * (std::numbers::pi / 180.0);
    *vx = 5.0 * std::cos(radians);
    *vy = -5.0 * std::sin(radians);
}

namespace {

constexpr double SINK_STEP = 0.4; // pixels per tick; added before the contacts, taken off after
constexpr double DAMPING = 0.9;
constexpr uint32_t COOL_DOWN_MS = 600;
constexpr int64_t NEEDLE_REACH = 34;

MapRecord* map_of(const GameRecord* game) {
    return game->map_task ? record_of<MapRecord>(game->map_task) : nullptr;
}

float damp(float v) {
    float damped = (float)((double)v * DAMPING);
    return trunc_to_int(damped) == 0 ? 0.0f : damped;
}

void turn(PlayerRecord* p) {
    poll_key(KEY_UP, &g_player_keys.up);
    poll_key(KEY_DOWN, &g_player_keys.down);
    double aim = p->aim;
    if (g_player_keys.up == KEY_STATE_PRESSED) aim -= 1.0;
    if (g_player_keys.up == KEY_STATE_HELD) aim -= 2.0;
    if (g_player_keys.down == KEY_STATE_PRESSED) aim += 1.0;
    if (g_player_keys.down == KEY_STATE_HELD) aim += 2.0;
    if (aim < 0.0) aim += 36.0;
    if (aim >= 36.0) aim -= 36.0;
    p->aim = (float)aim;
}

// A shot from the centre of the frame; the balloon is kicked the other way at twice its speed.
// With the pool full there is no shot, so no kick and no sound either.
void fire(Task* player, PlayerRecord* p) {
    double vx, vy;
    shot_velocity(p->aim, &vx, &vy);
    // The 8x8 shot starts centred on the 48x48 box.
    Task* shot = shot_create(player->owner, (float)((double)p->x + 20.0),
                             (float)((double)p->y + 20.0), (float)vx, (float)vy, true);
    if (!shot) return;
    p->vx = (float)(-2.0 * vx);
    p->vy = (float)(-2.0 * vy);
    p->shot_tick = platform_tick_count();
    play_sound(g_sounds[SOUND_SHOT]);
}

bool needle_hit(Prediction at, int column, int row) {
    int64_t dx = (int64_t)at.px - TILE_SIZE * column;
    int64_t dy = (int64_t)at.py - TILE_SIZE * row;
    // Beyond the reach on either axis there is no hit; the squares of a prediction billions of
    // pixels away would not even fit in 64 bits.
    if (dx < -NEEDLE_REACH || dx > NEEDLE_REACH || dy < -NEEDLE_REACH || dy > NEEDLE_REACH)
        return false;
    return dx * dx + dy * dy <= NEEDLE_REACH * NEEDLE_REACH;
}

// The obstacle's box in map pixels, and the balloon's square tested against it: the 40x40
// balloon at offset 4 for blocks, the whole 48x48 frame for platforms. A platform's edges come
// from the stage file, so its right and bottom are summed in 64 bits.
struct Obstacle {
    int64_t left, top, right, bottom;
};
constexpr int32_t BLOCK_OFFSET = 4, BLOCK_SIDE = 40;
constexpr int32_t PLATFORM_OFFSET = 0, PLATFORM_SIDE = 48;

// Blocks and platforms share one rule: a contact at the predicted position stops the motion
// across the obstacle, judged at the current position; the prediction is then made again.
void contact(PlayerRecord* p, Obstacle b, int32_t o, int32_t s, Prediction* at) {
    int64_t px = at->px, py = at->py;
    if (!(px + o < b.right && b.left < px + o + s && py + o < b.bottom && b.top < py + o + s))
        return;
    double x = p->x, y = p->y;
    bool rows_now = y + o < b.bottom && b.top < y + o + s;
    bool columns_now = x + o < b.right && b.left < x + o + s;
    bool rows_sinking = y + o + SINK_STEP < b.bottom && b.top < y + o + s + SINK_STEP;
    if (rows_now && columns_now) {
        // Already overlapping: held still, unless sinking takes it clear of the bottom edge.
        p->vx = 0.0f;
        p->vy = rows_sinking ? 0.0f : (float)SINK_STEP;
    } else if (rows_now) {
        // Beside it: the sideways motion stops.
        p->vx = 0.0f;
    } else {
        // Above or below it: only the sinking step is left, or nothing when resting on it.
        p->vy = rows_sinking ? 0.0f : (float)SINK_STEP;
    }
    *at = predict(p);
}

// Inclusive ranges of columns and rows; empty when a first is past its last.
struct TileSpan {
    int32_t first_column, last_column, first_row, last_row;
};

// The tiles the balloon can touch this tick. A block contact leaves vx as it is or sets it to 0,
// and leaves vy as it is or sets it to 0 or to the sinking step, so every prediction of the tick
// lies in the box spanned by the first one and those of a balloon at rest or only sinking. A
// needle reaches 34 pixels and a block 44 from the balloon's corner (48c must lie strictly
// within 44 of px), so every tile beyond 44 pixels of that box is left alone by both tests and
// skipping it changes nothing; the others are still visited in the full scan's order.
TileSpan reachable_tiles(const PlayerRecord* p, const MapRecord* map, Prediction at) {
    constexpr int64_t REACH = 44;
    PlayerRecord still = *p;
    still.vx = 0.0f;
    still.vy = 0.0f;
    const Prediction rest = predict(&still);
    still.vy = (float)SINK_STEP;
    const Prediction sinking = predict(&still);
    const int64_t left = std::min(at.px, rest.px), right = std::max(at.px, rest.px);
    const int64_t top = std::min({at.py, rest.py, sinking.py});
    const int64_t bottom = std::max({at.py, rest.py, sinking.py});
    // The first column c with 48c >= left - 44 and the last with 48c <= right + 44.
    const int64_t first_column = std::max<int64_t>(-tile_of(REACH - left), 0);
    const int64_t last_column = std::min<int64_t>(tile_of(right + REACH), map->width - 1);
    const int64_t first_row = std::max<int64_t>(-tile_of(REACH - top), 0);
    const int64_t last_row = std::min<int64_t>(tile_of(bottom + REACH), map->height - 1);
    return {(int32_t)first_column, (int32_t)last_column, (int32_t)first_row, (int32_t)last_row};
}

void test_platforms(const GameRecord* game, PlayerRecord* p, Prediction* at) {
    for (int i = 0; i < game->enemy_count; ++i) {
        Task* enemy = game->enemies[i];
        if (!enemy) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(enemy);
        if (!is_platform(e)) continue;
        Obstacle platform = {e->x, e->y, (int64_t)e->x + e->w, (int64_t)e->y + e->h};
        contact(p, platform, PLATFORM_OFFSET, PLATFORM_SIDE, at);
    }
}

// A stage without a one-up or goal tile leaves its position at the origin; the test then
// stays off rather than meeting an invisible item in the top-left corner.
bool tile_is(const MapRecord* map, int32_t x, int32_t y, int32_t value) {
    int32_t column = x / TILE_SIZE, row = y / TILE_SIZE;
    if (x < 0 || y < 0 || column >= map->width || row >= map->height) return false;
    return map->tiles[row * map->width + column] == value;
}

bool box_overlaps(const PlayerRecord* p, int32_t left, int32_t top) {
    double x = p->x, y = p->y;
    return x < left + TILE_SIZE && left < x + TILE_SIZE && y < top + TILE_SIZE &&
           top < y + TILE_SIZE;
}

void start_popup(const MapRecord* map) {
    Task* popup = task_create(popup_fly, nullptr, PRIORITY_POPUP);
    if (!popup) return; // the one-up still counts, only its flight is not shown
    PopupRecord* r = record_of<PopupRecord>(popup);
    r->x = map->one_up_x - map->camera_x;
    r->y = map->one_up_y - map->camera_y;
    // Ten steps to the lives display at the bottom left.
    r->vx = (20 - r->x) / 10;
    r->vy = (440 - r->y) / 10;
    r->frames_left = 10;
}

void test_one_up(GameRecord* game, const PlayerRecord* p, MapRecord* map) {
    if (map->one_up_taken || !tile_is(map, map->one_up_x, map->one_up_y, TILE_ONE_UP)) return;
    if (!box_overlaps(p, map->one_up_x, map->one_up_y)) return;
    map->one_up_taken = 1;
    game->lives += 1;
    start_popup(map);
    // A stage file may give any limit; the largest stays the largest.
    game->time_limit = game->time_limit > INT32_MAX - 20 ? INT32_MAX : game->time_limit + 20;
    play_sound(g_sounds[SOUND_ONE_UP]);
    if (game->hurry_playing) {
        // The warning starts again if the time falls to 10 seconds once more.
        stop_sound(g_sounds[SOUND_HURRY]);
        game->hurry_playing = 0;
    }
}

void test_goal(Task* player, GameRecord* game, const PlayerRecord* p, const MapRecord* map) {
    int32_t half = TILE_SIZE / 2;
    if (!tile_is(map, map->goal_x - half, map->goal_y - half, TILE_GOAL)) return;
    double x = p->x, y = p->y;
    if (!(x < map->goal_x && map->goal_x < x + TILE_SIZE && y < map->goal_y &&
          map->goal_y < y + TILE_SIZE))
        return;
    // Replaces a miss found earlier in this tick; the rest of the tick still runs.
    game->outcome = OUTCOME_GOAL;
    player->update = player_goal_spin;
    play_sound(g_sounds[SOUND_GOAL]);
}

} // namespace

Prediction predict(const PlayerRecord* p) {
    return {trunc_to_int((double)p->x + (double)p->vx), trunc_to_int((double)p->y + (double)p->vy)};
}

void tile_contact(GameRecord* game, PlayerRecord* p, const MapRecord* map, int32_t column,
                  int32_t row, Prediction* at) {
    int32_t tile = map->tiles[(int64_t)row * map->width + column];
    if (tile == TILE_NEEDLE && needle_hit(*at, column, row)) {
        game->outcome = OUTCOME_MISS;
        p->shot_tick = 0;
    } else if (tile == TILE_BLOCK) {
        Obstacle block = {TILE_SIZE * column, TILE_SIZE * row, TILE_SIZE * column + TILE_SIZE,
                          TILE_SIZE * row + TILE_SIZE};
        contact(p, block, BLOCK_OFFSET, BLOCK_SIDE, at);
    }
}

void tile_contacts(GameRecord* game, PlayerRecord* p, const MapRecord* map, Prediction* at) {
    const TileSpan span = reachable_tiles(p, map, *at);
    for (int32_t row = span.first_row; row <= span.last_row; ++row)
        for (int32_t column = span.first_column; column <= span.last_column; ++column)
            tile_contact(game, p, map, column, row, at);
}

void player_control(Task* task) {
    GameRecord* game = owner_game(task);
    if (game->phase < PHASE_PLAY) return;
    PlayerRecord* p = record_of<PlayerRecord>(task);

    turn(p);
    poll_key(KEY_SPACE, &g_player_keys.space);
    bool space_down =
        g_player_keys.space == KEY_STATE_PRESSED || g_player_keys.space == KEY_STATE_HELD;
    if (space_down && p->shot_tick == 0) fire(task, p);
    if (platform_tick_count() - p->shot_tick > COOL_DOWN_MS) p->shot_tick = 0;

    p->vx = damp(p->vx);
    p->vy = damp(p->vy);
    // The sinking step is in vy only for the contacts and the move, so it never adds up.
    p->vy = (float)((double)p->vy + SINK_STEP);
    Prediction at = predict(p);

    MapRecord* map = map_of(game);
    if (map) tile_contacts(game, p, map, &at);
    test_platforms(game, p, &at);
    if (map) {
        test_one_up(game, p, map);
        test_goal(task, game, p, map);
    }

    p->x = (float)((double)p->x + (double)p->vx);
    p->y = (float)((double)p->y + (double)p->vy);
    p->vy = (float)((double)p->vy - SINK_STEP);
}

void player_goal_spin(Task* task) {
    PlayerRecord* p = record_of<PlayerRecord>(task);
    double aim = (double)p->aim + 2.0;
    if (aim < 36.0) {
        p->aim = (float)aim;
        return;
    }
    p->aim = 0.0f;
    p->vy = 0.0f;
    task->update = player_goal_rise;
}

void player_goal_rise(Task* task) {
    // Climbs 5, 10, 15, ... pixels in successive ticks until the stage attempt ends.
    PlayerRecord* p = record_of<PlayerRecord>(task);
    p->vy = (float)((double)p->vy - 5.0);
    p->y = (float)((double)p->y + (double)p->vy);
}
