// libFuzzer target: any text as a stage file. The loader must accept or reject it without
// reading or writing outside its blocks, leave a tile array of width x height and an enemy list
// of enemy_count entries, and the enemies and shots it sets up must then play a few seconds of
// the stage without undefined behaviour.
#include "game/map.h"
#include "game/phase_wait.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "run/stage_world.h"
#include "tasks/tasks.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Reads the first and the last entry of every block the later tasks index, so that
// AddressSanitizer sees any block shorter than its count.
void check_blocks(const GameRecord* game, const MapRecord* map) {
    volatile int32_t sink = 0;
    if (map->width < 0 || map->height < 0) std::abort();
    int64_t tiles = (int64_t)map->width * map->height;
    if (tiles > 0) sink = map->tiles[0] | map->tiles[tiles - 1];
    if (game->enemy_count < 0 || (game->enemy_count > 0) != (game->enemies != nullptr))
        std::abort();
    for (int32_t i = 0; i < game->enemy_count; ++i) {
        Task* task = game->enemies[i];
        if (!task) continue;
        const EnemyRecord* e = record_of<EnemyRecord>(task);
        if (e->move_count < 0 || e->shot_count < 0) std::abort();
        if ((e->move_count > 0) != (e->moves != nullptr)) std::abort();
        if ((e->shot_count > 0) != (e->shots != nullptr)) std::abort();
        if (e->move_count > 0) sink = e->moves[0].frames | e->moves[e->move_count - 1].frames;
        if (e->shot_count > 0) sink = e->shots[0].time | e->shots[e->shot_count - 1].time;
    }
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    headless_reset();
    StageWorld world;
    stage_world_open(&world);
    world.map->update = phase_wait; // the camera follows the player once play starts
    GameRecord* game = world_game(&world);

    if (load_stage_text(world.root, (const char*)data, size)) {
        check_blocks(game, world_map(&world));
        // Two seconds of play with the player at the start tile: scripts, shots, contacts.
        game->phase = PHASE_PLAY;
        for (int tick = 0; tick < 40; ++tick)
            task_run_tick();
    } else if (game->enemies || world_map(&world)->tiles || g_task_pool.live_count != 3) {
        std::abort(); // a rejected stage changes nothing
    }
    stage_world_close();
    return 0;
}
