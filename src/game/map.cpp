#include "game/map.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/task_records.h"
#include "platform/numeric.h"

#include <cstdlib>

// The centre of the player's 48x48 box sits at the centre of the screen, within the map's
// limits: first the left and top edges, then the right and bottom ones, so a map smaller than
// the screen gets a negative camera and is drawn against the screen's right or bottom edge.
void follow_player(MapRecord* map, const PlayerRecord* player) {
    map->camera_x = trunc_to_int((double)player->x - 296.0);
    if (map->camera_x < 0) map->camera_x = 0;
    if (map->camera_x > map->width * TILE_SIZE - SCREEN_WIDTH)
        map->camera_x = map->width * TILE_SIZE - SCREEN_WIDTH;
    map->camera_y = trunc_to_int((double)player->y - 216.0);
    if (map->camera_y < 0) map->camera_y = 0;
    if (map->camera_y > map->height * TILE_SIZE - SCREEN_HEIGHT)
        map->camera_y = map->height * TILE_SIZE - SCREEN_HEIGHT;
}

namespace {

constexpr int BACK_SIZE = 40;
constexpr int VISIBLE_COLUMNS = 14, VISIBLE_ROWS = 11;

// A box placed beyond the int range lies wholly off the screen, and still does at the range's end.
int32_t screen_position(int64_t position) {
    return position < INT32_MIN ? INT32_MIN : position > INT32_MAX ? INT32_MAX : (int32_t)position;
}

void advance_goal(MapRecord* map, double step) {
    double sum = (double)map->goal_frame + step;
    map->goal_frame = sum > 5.0 ? 0.0f : (float)sum;
}

void draw_tile(const MapRecord* map, int32_t value, int x, int y) {
    switch (value) {
    case TILE_BLOCK:
        blit_sprite(x, y, &g_sprites[SPRITE_BLOCK], 0, 0, TILE_SIZE, TILE_SIZE);
        break;
    case TILE_NEEDLE:
        blit_sprite(x, y, &g_sprites[SPRITE_NEEDLE], 0, 0, TILE_SIZE, TILE_SIZE);
        break;
    case TILE_GOAL: {
        int top = trunc_to_int(map->goal_frame) * TILE_SIZE;
        blit_sprite(x, y, &g_sprites[SPRITE_GOAL], 0, top, TILE_SIZE, top + TILE_SIZE);
        break;
    }
    case TILE_ONE_UP:
        if (!map->one_up_taken)
            blit_sprite(x, y, &g_sprites[SPRITE_ONE_UP], 0, 0, TILE_SIZE, TILE_SIZE);
        break;
    }
}

// The background is fixed to the screen; the tiles are drawn column by column, each column from
// the top, and positions outside the map are empty.
void draw_map(const MapRecord* map) {
    blit_sprite_grid(0, 0, &g_sprites[SPRITE_BACK], BACK_SIZE, BACK_SIZE, SCREEN_WIDTH / BACK_SIZE,
                     SCREEN_HEIGHT / BACK_SIZE);
    int first_column = map->camera_x / TILE_SIZE;
    int first_row = map->camera_y / TILE_SIZE;
    for (int c = first_column; c < first_column + VISIBLE_COLUMNS; ++c) {
        if (c < 0 || c >= map->width) continue;
        for (int r = first_row; r < first_row + VISIBLE_ROWS; ++r) {
            if (r < 0 || r >= map->height) continue;
            int32_t value = map->tiles[(int64_t)r * map->width + c];
            draw_tile(map, value, c * TILE_SIZE - map->camera_x, r * TILE_SIZE - map->camera_y);
        }
    }
}

} // namespace

void map_scroll(Task* task) {
    MapRecord* map = record_of<MapRecord>(task);
    GameRecord* game = owner_game(task);
    follow_player(map, record_of<PlayerRecord>(game->player_task));
    advance_goal(map, 0.4);
    if (g_draw_frames) draw_map(map);
    if (game->outcome == OUTCOME_GOAL) task->update = map_frozen;
}

// After the goal the camera stays where it was and the goal turns eight times slower.
void map_frozen(Task* task) {
    MapRecord* map = record_of<MapRecord>(task);
    advance_goal(map, 0.05);
    if (g_draw_frames) draw_map(map);
}

void free_tiles(Task* task) {
    MapRecord* map = record_of<MapRecord>(task);
    std::free(map->tiles);
    map->tiles = nullptr;
}

void draw_in_map(const MapRecord* map, int32_t sprite, int64_t x, int64_t y, int32_t w, int32_t h) {
    if (sprite < 0 || sprite >= SPRITE_SLOTS) return;
    blit_sprite(screen_position(x - map->camera_x), screen_position(y - map->camera_y),
                &g_sprites[sprite], 0, 0, w, h);
}
