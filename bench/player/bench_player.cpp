// One playing tick of the player on a closed square map of side N tiles, the balloon resting
// on the floor with Space held (firing every 14 ticks), and P harmless platforms to test.
#include "game/player.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "run/stage_world.h"
#include "run/tick_clock.h"
#include "tasks/tasks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void player_tick(benchmark::State& state) {
    const int side = (int)state.range(0);
    const int platforms = (int)state.range(1);
    headless_reset();
    // The player is run by hand below; in the pool it stays idle, so the sweep of the fired
    // shots runs nothing.
    StageWorld world;
    stage_world_open(&world);
    Task* player = world.player;
    GameRecord* game = world_game(&world);
    game->phase = PHASE_PLAY;

    MapRecord* m = world_map(&world);
    m->tiles = (int32_t*)std::calloc((size_t)side * side, sizeof(int32_t));
    for (int i = 0; i < side; ++i) {
        m->tiles[i] = m->tiles[(size_t)(side - 1) * side + i] = TILE_BLOCK;
        m->tiles[(size_t)i * side] = m->tiles[(size_t)i * side + side - 1] = TILE_BLOCK;
    }
    m->width = m->height = side;

    game->enemies = (Task**)std::calloc((size_t)platforms, sizeof(Task*));
    for (int i = 0; i < platforms; ++i) {
        Task* e = task_create(idle, nullptr, PRIORITY_ENEMY);
        EnemyRecord* r = record_of<EnemyRecord>(e);
        r->x = 96 + 48 * (i % 8);
        r->y = 96 + 48 * (i / 8);
        r->w = r->h = 48;
        game->enemies[i] = e;
    }
    game->enemy_count = platforms;

    PlayerRecord* p = world_player(&world);
    headless_set_key(KEY_SPACE, true);
    uint32_t clock = 100000;
    for (auto _ : state) {
        // Back onto the floor of the bottom-left corner before every tick, aimed straight down.
        p->x = 48;
        p->y = (float)(48 * (side - 2)) + 0.8f;
        clock += TICK_MS;
        headless_set_tick_count(clock);
        player_control(player);
        task_kill_priority(PRIORITY_SHOT);
        task_run_tick();
        benchmark::DoNotOptimize(p->y);
    }
    state.counters["tiles"] = (double)side * side;
    headless_set_key(KEY_SPACE, false);
    stage_world_close();
}

} // namespace

BENCHMARK(player_tick)->Args({14, 0})->Args({14, 16})->Args({100, 16})->Args({1000, 16});

BENCHMARK_MAIN();
