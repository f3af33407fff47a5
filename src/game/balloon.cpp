#include "game/balloon.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/task_records.h"
#include "platform/numeric.h"

bool balloon_screen_box(const GameRecord* game, int* sx, int* sy) {
    if (!game->player_task || !game->map_task) return false;
    const PlayerRecord* p = record_of<PlayerRecord>(game->player_task);
    const MapRecord* map = record_of<MapRecord>(game->map_task);
    *sx = trunc_to_int((double)p->x - map->camera_x);
    *sy = trunc_to_int((double)p->y - map->camera_y);
    return true;
}

namespace {

// Cell k of the balloon bitmap: 0 intact, 1 and 2 the burst.
void draw_balloon_cell(int sx, int sy, int k) {
    blit_sprite(sx + 4, sy + 4, &g_sprites[SPRITE_BALLOON], 0, 48 * k, 40, 48 * k + 40);
}

} // namespace

void balloon_draw(Task* task) {
    if (!g_draw_frames) return;
    GameRecord* game = owner_game(task);
    int sx, sy;
    if (!balloon_screen_box(game, &sx, &sy)) return;
    // The frame bitmap holds the 36 aims in 4 columns of 9 cells.
    int a = trunc_to_int(record_of<PlayerRecord>(game->player_task)->aim);
    int left = 48 * (a / 9), top = 48 * (a % 9);
    blit_sprite(sx, sy, &g_sprites[SPRITE_FRAME], left, top, left + 48, top + 48);
    draw_balloon_cell(sx, sy, 0);
}

// shot_tick counts the burst from 0: one tick of the first burst image, two of the second.
void balloon_burst(Task* task) {
    GameRecord* game = owner_game(task);
    if (!game->player_task) {
        task->update = idle;
        return;
    }
    PlayerRecord* p = record_of<PlayerRecord>(game->player_task);
    p->shot_tick += 1;
    uint32_t n = p->shot_tick;
    if (n >= 4) {
        task->update = idle;
        return;
    }
    int sx, sy;
    if (g_draw_frames && balloon_screen_box(game, &sx, &sy))
        draw_balloon_cell(sx, sy, (int)(n / 2 + 1));
}
