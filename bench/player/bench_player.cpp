// One playing tick of the player on a closed square map of side N tiles, the balloon resting
// on the floor with Space held (firing every 14 ticks), and P harmless platforms to test.
#include "game/player.h"
#include "game/records.h"
#include "platform/headless/headless.h"
#include "tasks/tasks.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void player_tick(benchmark::State& state) {
    const int side = (int)state.range(0);
    const int platforms = (int)state.range(1);
    headless_reset();
    task_pool_reset();
    Task* root = task_create(idle, nullptr, PRIORITY_ROOT);
    // Run by hand below; in the pool it stays idle, so the sweep of the fired shots runs nothing.
    Task* player = task_create(idle, nullptr, PRIORITY_PLAYER);
    Task* map = task_create(idle, nullptr, PRIORITY_MAP);
    player->owner = map->owner = root;
    GameRecord* game = root_game(root);
    game->phase = PHASE_PLAY;
    game->player_task = player;
    game->map_task = map;

    std::vector<int32_t> tiles((size_t)side * side, TILE_EMPTY);
    for (int i = 0; i < side; ++i) {
        tiles[i] = tiles[(size_t)(side - 1) * side + i] = TILE_BLOCK;
        tiles[(size_t)i * side] = tiles[(size_t)i * side + side - 1] = TILE_BLOCK;
    }
    MapRecord* m = record_of<MapRecord>(map);
    m->tiles = tiles.data();
    m->width = m->height = side;

    std::vector<Task*> enemies;
    for (int i = 0; i < platforms; ++i) {
        Task* e = task_create(idle, nullptr, PRIORITY_ENEMY);
        EnemyRecord* r = record_of<EnemyRecord>(e);
        r->x = 96 + 48 * (i % 8);
        r->y = 96 + 48 * (i / 8);
        r->w = r->h = 48;
        enemies.push_back(e);
    }
    game->enemies = enemies.data();
    game->enemy_count = platforms;

    PlayerRecord* p = record_of<PlayerRecord>(player);
    headless_set_key(KEY_SPACE, true);
    uint32_t clock = 100000;
    for (auto _ : state) {
        // Back onto the floor of the bottom-left corner before every tick, aimed straight down.
        p->x = 48;
        p->y = (float)(48 * (side - 2)) + 0.8f;
        clock += 50;
        headless_set_tick_count(clock);
        player_control(player);
        task_kill_priority(PRIORITY_SHOT);
        task_run_tick();
        benchmark::DoNotOptimize(p->y);
    }
    state.counters["tiles"] = (double)side * side;
    headless_set_key(KEY_SPACE, false);
}

} // namespace

BENCHMARK(player_tick)->Args({14, 0})->Args({14, 16})->Args({100, 16})->Args({1000, 16});

BENCHMARK_MAIN();
