#include "game/player.h"

#include "game/popup.h"
#include "game/shot.h"
#include "platform/numeric.h"
#include "platform/platform.h"
#include "sound/sound.h"

#include <cmath>
#include <cstdint>
#include <numbers>

PlayerKeys g_player_keys;

namespace {

constexpr double SINK_STEP = 0.4; // pixels per tick; added before the contacts, taken off after
constexpr double DAMPING = 0.9;
constexpr uint32_t COOL_DOWN_MS = 600;
constexpr int64_t NEEDLE_REACH_SQUARED = 34 * 34;

GameRecord* game_of(Task* task) {
    return record_of<GameRecord>(task->owner);
}

MapRecord* map_of(const GameRecord* game) {
    return game->map_task ? record_of<MapRecord>(game->map_task) : nullptr;
}

// The predicted top-left corner of the balloon's box after this tick's move.
struct Prediction {
    int32_t px, py;
};

Prediction predict(const PlayerRecord* p) {
    return {trunc_to_int((double)p->x + (double)p->vx), trunc_to_int((double)p->y + (double)p->vy)};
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

// A ball from the centre of the frame; the balloon is kicked the other way at twice its speed.
// With the pool full there is no ball, so no kick and no sound either.
void fire(Task* player, PlayerRecord* p) {
    int32_t theta = trunc_to_int(270.0 - 10.0 * (double)p->aim);
    if (theta < 0) theta += 360;
    double radians = theta * (std::numbers::pi / 180.0);
    double c = std::cos(radians), s = std::sin(radians);
    // The 8x8 ball starts centred on the 48x48 box.
    Task* ball =
        shot_create(player->owner, (float)((double)p->x + 20.0), (float)((double)p->y + 20.0),
                    (float)(5.0 * c), (float)(-5.0 * s), true);
    if (!ball) return;
    p->vx = (float)(-10.0 * c);
    p->vy = (float)(10.0 * s);
    p->shot_tick = platform_tick_count();
    play_sound(g_sounds[SOUND_SHOT]);
}

bool needle_hit(Prediction at, int column, int row) {
    int64_t dx = (int64_t)at.px - TILE_SIZE * column;
    int64_t dy = (int64_t)at.py - TILE_SIZE * row;
    return dx * dx + dy * dy <= NEEDLE_REACH_SQUARED;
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

void test_tiles(Task* player, PlayerRecord* p, const MapRecord* map, Prediction* at) {
    GameRecord* game = game_of(player);
    for (int row = 0; row < map->height; ++row) {
        for (int column = 0; column < map->width; ++column) {
            int32_t tile = map->tiles[row * map->width + column];
            if (tile == TILE_NEEDLE && needle_hit(*at, column, row)) {
                game->outcome = 2;
                p->shot_tick = 0;
            } else if (tile == TILE_BLOCK) {
                Obstacle block = {TILE_SIZE * column, TILE_SIZE * row,
                                  TILE_SIZE * column + TILE_SIZE, TILE_SIZE * row + TILE_SIZE};
                contact(p, block, BLOCK_OFFSET, BLOCK_SIDE, at);
            }
        }
    }
}

void test_platforms(const GameRecord* game, PlayerRecord* p, Prediction* at) {
    for (int i = 0; i < game->enemy_count; ++i) {
        Task* enemy = game->enemies[i];
        if (!enemy) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(enemy);
        if (e->harmful != 0) continue;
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
    game->outcome = 1;
    player->update = player_goal_spin;
    play_sound(g_sounds[SOUND_GOAL]);
}

} // namespace

void player_wait(Task* task) {
    if (game_of(task)->phase > 0) task->update = player_control;
}

void player_control(Task* task) {
    GameRecord* game = game_of(task);
    if (game->phase < 2) return;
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
    if (map) test_tiles(task, p, map, &at);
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
