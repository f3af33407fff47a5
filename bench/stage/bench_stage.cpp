// The stage's hot paths for the solver, which runs millions of ticks: one ball's tick (the
// block test over the tiles under the shot against the same test over every tile), one
// enemy's tick, and reading a stage file. Nothing is drawn: no display is open.
#include "game/enemy.h"
#include "game/map.h"
#include "game/shot.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "run/stage_world.h"
#include "tasks/tasks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int MAP_W = 120, MAP_H = 40, ENEMIES = 30;

// A closed map with pillars, enemies along the top, the player in the middle.
struct World {
    StageWorld stage;
    World() {
        headless_reset();
        stage_world_open(&stage);
        GameRecord* game = world_game(&stage);
        game->phase = PHASE_PLAY;
        world_player(&stage)->x = 2000.0f;
        world_player(&stage)->y = 900.0f;
        MapRecord* m = world_map(&stage);
        m->width = MAP_W;
        m->height = MAP_H;
        m->tiles = (int32_t*)std::calloc(MAP_W * MAP_H, sizeof(int32_t));
        for (int r = 0; r < MAP_H; ++r)
            for (int c = 0; c < MAP_W; ++c)
                if (r == 0 || c == 0 || r == MAP_H - 1 || c == MAP_W - 1 ||
                    (c % 8 == 0 && r % 5 == 0))
                    m->tiles[r * MAP_W + c] = TILE_BLOCK;
        game->enemy_count = ENEMIES;
        game->enemies = (Task**)std::calloc(ENEMIES, sizeof(Task*));
        for (int i = 0; i < ENEMIES; ++i) {
            Task* t = task_create(idle, free_enemy_scripts, PRIORITY_ENEMY);
            t->owner = stage.root;
            EnemyRecord* e = record_of<EnemyRecord>(t);
            e->x = 100 + i * 180;
            e->y = 60;
            e->w = e->h = 48;
            e->harmful = i % 2;
            game->enemies[i] = t;
        }
    }
    ~World() { stage_world_close(); }
    const MapRecord* map() { return world_map(&stage); }
};

// For comparison, the block test over every tile of the map: true when the box overlaps any
// block tile strictly.
bool every_block(const MapRecord* map, int32_t a, int32_t b, int32_t w, int32_t h) {
    bool hit = false;
    for (int32_t i = 0; i < map->height; ++i)
        for (int32_t j = 0; j < map->width; ++j)
            if (map->tiles[i * map->width + j] == TILE_BLOCK && a < j * 48 + 48 && a + w > j * 48 &&
                b < i * 48 + 48 && b + h > i * 48)
                hit = true;
    return hit;
}

// Shot positions spread over the open parts of the map.
std::vector<std::pair<int32_t, int32_t>> probes() {
    std::vector<std::pair<int32_t, int32_t>> p;
    for (int i = 0; i < 64; ++i)
        p.push_back({60 + (i * 877) % (MAP_W * 48 - 130), 60 + (i * 389) % (MAP_H * 48 - 130)});
    return p;
}

using BlockTest = bool (*)(const MapRecord*, int32_t, int32_t, int32_t, int32_t);

void BM_BlockTest(benchmark::State& state, BlockTest test) {
    World world;
    auto p = probes();
    size_t i = 0;
    for (auto _ : state) {
        auto [a, b] = p[i++ & 63];
        benchmark::DoNotOptimize(test(world.map(), a, b, 8, 8));
    }
}
BENCHMARK_CAPTURE(BM_BlockTest, tiles_under_the_shot, box_hits_block);
BENCHMARK_CAPTURE(BM_BlockTest, every_tile, every_block);

// One whole tick of a shot: blocks, the 30 enemies (player shot) or the balloon (enemy shot),
// the move. The shot is put back after each tick so that it keeps flying in the open.
void BM_ShotTick(benchmark::State& state) {
    World world;
    Task* shot = shot_create(world.stage.root, 500.0f, 500.0f, 3.0f, 1.0f, state.range(0) == 1);
    ShotRecord* s = record_of<ShotRecord>(shot);
    for (auto _ : state) {
        shot_fly(shot);
        s->x = 500.0f;
        s->y = 500.0f;
    }
}
BENCHMARK(BM_ShotTick)->Arg(1)->Arg(0)->ArgName("from_player");

// One tick of a turret with a moving script: move, firing clock, contact, draw call.
void BM_EnemyTick(benchmark::State& state) {
    World world;
    Task* t = world_game(&world.stage)->enemies[0];
    EnemyRecord* e = record_of<EnemyRecord>(t);
    e->move_count = 3;
    e->moves = (MoveStep*)std::calloc(3, sizeof(MoveStep));
    e->moves[0] = {0, 1, 0, 30};
    e->moves[1] = {0, -1, 0, 30};
    e->moves[2] = {1, 0, 0, -1};
    e->shot_count = 2;
    e->shots = (ShotStep*)std::calloc(2, sizeof(ShotStep));
    e->shots[0] = {0, -4, 0, 1000000}; // never reached: no shot tasks pile up
    e->shots[1] = {1, 0, 0, 2000000};
    for (auto _ : state)
        enemy_run(t);
}
BENCHMARK(BM_EnemyTick);

std::string big_stage() {
    std::string text = "stat 300,200,100\ncsdt\n";
    for (int r = 0; r < 100; ++r) {
        for (int c = 0; c < 200; ++c)
            text += (r == 0 || c == 0 || r == 99 || c == 199) ? "1," : "0,";
        text += "\n";
    }
    text += "enec 40,\n";
    for (int i = 0; i < 40; ++i)
        text +=
            "enem 15,480,480,48,48,2,2,1\nMOVE 1,0,40\nMOVE -1,0,40\nSHOT -4,0,20\nREPE 0,0,40\n";
    return text + "exit\n";
}

// Reading a 200 x 100 stage with 40 enemies from memory, tasks and all.
void BM_LoadStage(benchmark::State& state) {
    std::string text = big_stage();
    for (auto _ : state) {
        state.PauseTiming();
        {
            World* world = new World;
            state.ResumeTiming();
            benchmark::DoNotOptimize(load_stage_text(world->stage.root, text.data(), text.size()));
            state.PauseTiming();
            delete world;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
