#include "game/enemy.h"

#include "display/display.h"
#include "game/map.h"
#include "game/shot.h"
#include "game/task_records.h"
#include "platform/numeric.h"

#include <cstdlib>

namespace {

// One tick of the movement script. The step is left when its frames have run out (a step of 0
// frames or fewer lasts one tick); the script wraps to step 0 after its last step. Only a step
// the script advances onto is tested for a jump, so a jump at step 0 or at a jump's target is
// taken as a one-tick move. A jump outside the table goes to step 0.
void move(EnemyRecord* e) {
    const MoveStep& step = e->moves[e->move_index];
    e->x = wrap_add(e->x, step.dx);
    e->y = wrap_add(e->y, step.dy);
    e->move_frames += 1;
    if (e->move_frames < step.frames) return;
    e->move_frames = 0;
    e->move_index += 1;
    if (e->move_index == e->move_count) e->move_index = 0;
    const MoveStep& next = e->moves[e->move_index];
    if (next.frames == JUMP_FRAMES)
        e->move_index = next.dx >= 0 && next.dx < e->move_count ? next.dx : 0;
}

// A shot fired from the middle of the enemy's box (half a pixel up and left for odd sizes).
void fire(Task* enemy, const EnemyRecord* e, const ShotStep& step) {
    float x = (float)((int64_t)e->x + ((int64_t)e->w - SHOT_SIZE) / 2);
    float y = (float)((int64_t)e->y + ((int64_t)e->h - SHOT_SIZE) / 2);
    shot_create(enemy->owner, x, y, (float)step.vx, (float)step.vy, false);
}

// One tick of the firing clock. A REPE entry sets the clock, and the entries after it in the
// same pass are compared with the new value.
void run_shots(Task* enemy, EnemyRecord* e) {
    e->shot_clock = wrap_add(e->shot_clock, 1);
    for (int32_t i = 0; i < e->shot_count; ++i) {
        const ShotStep& step = e->shots[i];
        if (step.time != e->shot_clock) continue;
        if (step.kind == STEP_SHOT)
            fire(enemy, e, step);
        else if (step.kind == STEP_REPE)
            e->shot_clock = step.vx;
    }
}

// A harmful enemy bursts the balloon when its box overlaps the player's 48x48 box (strictly;
// boxes that only touch do not).
void touch_player(const EnemyRecord* e, GameRecord* game) {
    PlayerRecord* player = record_of<PlayerRecord>(game->player_task);
    if ((double)e->x + e->w > (double)player->x && (double)player->x + TILE_SIZE > (double)e->x &&
        (double)e->y + e->h > (double)player->y && (double)player->y + TILE_SIZE > (double)e->y &&
        bursts(e)) {
        game->outcome = OUTCOME_MISS;
        player->shot_tick = 0;
    }
}

} // namespace

// Enemies act from the start of play and are drawn from the ready countdown on. A defeat set by
// a shot in the previous tick takes effect after this tick's own run: the enemy moves, fires,
// touches and is drawn once more, then vanishes.
void enemy_run(Task* task) {
    EnemyRecord* e = record_of<EnemyRecord>(task);
    GameRecord* game = owner_game(task);
    if (game->phase >= PHASE_PLAY) {
        if (e->move_count != 0) move(e);
        run_shots(task, e);
        touch_player(e, game);
    }
    if (g_draw_frames)
        draw_in_map(record_of<MapRecord>(game->map_task), e->sprite, e->x, e->y, e->w, e->h);
    if (e->defeated == 1) {
        task->update = idle;
        e->x = e->y = e->w = e->h = 0;
    }
}

void free_enemy_scripts(Task* task) {
    EnemyRecord* e = record_of<EnemyRecord>(task);
    std::free(e->moves);
    std::free(e->shots);
    e->moves = nullptr;
    e->shots = nullptr;
}
