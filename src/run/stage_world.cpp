/*
 * Builds a root task with a player and a map under it, enough to load and run a stage. Opening
 * resets the shared task pool, so only one world can be in use at a time. stage_world_load opens
 * the world itself; stage_world_start, the ticks and stage_world_close follow in that order.
 */
#include "run/stage_world.h"

#include "game/flow.h"
#include "game/map.h"
#include "game/stage.h"

namespace {

// Far enough from any map the loader accepts that no enemy or shot ever reaches it.
constexpr float PARKED = -1.0e9f;

} // namespace

void stage_world_open(StageWorld* world) {
    task_pool_reset();
    world->root = task_create(idle, free_enemy_list, PRIORITY_ROOT);
    world->player = task_create(idle, nullptr, PRIORITY_PLAYER);
    world->map = task_create(idle, free_tiles, PRIORITY_MAP);
    world->player->owner = world->root;
    world->map->owner = world->root;
    GameRecord* game = world_game(world);
    game->player_task = world->player;
    game->map_task = world->map;
}

bool stage_world_load(StageWorld* world, const char* text, size_t size, const char** rejection) {
    stage_world_open(world);
    return load_stage_text(world->root, text, size, rejection);
}

// The player is parked before the tick, so the enemies' first tick already finds it far away. The
// phase changes to play only afterwards, so that one tick runs as READY.
void stage_world_start(StageWorld* world) {
    PlayerRecord* player = world_player(world);
    player->x = PARKED;
    player->y = PARKED;
    world_game(world)->phase = PHASE_READY;
    task_run_tick();
    world_game(world)->phase = PHASE_PLAY;
}

void stage_world_close() {
    shutdown_tasks(PRIORITY_ROOT);
}

GameRecord* world_game(const StageWorld* world) {
    return root_game(world->root);
}

MapRecord* world_map(const StageWorld* world) {
    return record_of<MapRecord>(world->map);
}

PlayerRecord* world_player(const StageWorld* world) {
    return record_of<PlayerRecord>(world->player);
}

// The index is not checked against the array, so the caller must keep it in range; an empty slot
// gives null.
EnemyRecord* world_enemy(const StageWorld* world, int32_t index) {
    Task* task = world_game(world)->enemies[index];
    return task ? record_of<EnemyRecord>(task) : nullptr;
}
