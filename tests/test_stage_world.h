// A stage attempt in miniature for the stage, map, enemy and shot tests: the run layer's stage
// world on the headless backend, with helpers to put a stage together by hand.
#pragma once

#include "display/display.h"
#include "game/assets.h"
#include "game/enemy.h"
#include "game/map.h"
#include "game/stage.h"
#include "game/task_records.h"
#include "platform/headless/headless.h"
#include "run/stage_world.h"
#include "tasks/tasks.h"
#include "test_display_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// An enemy record with a box, drawn from the turret's slot.
inline EnemyRecord enemy_box(int32_t x, int32_t y, int32_t w, int32_t h, int32_t harmful = 1) {
    EnemyRecord e{};
    e.sprite = SPRITE_TURRET;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    e.harmful = harmful;
    return e;
}

class StageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        stage_world_open(&world_);
        root_ = world_.root;
        player_ = world_.player;
        map_ = world_.map;
    }
    void TearDown() override { stage_world_close(); }

    GameRecord* game() { return world_game(&world_); }
    MapRecord* map() { return world_map(&world_); }
    PlayerRecord* player() { return world_player(&world_); }
    EnemyRecord* enemy(int i) { return world_enemy(&world_, i); }

    bool load(const std::string& text) { return load_stage_text(root_, text.data(), text.size()); }

    std::vector<int32_t> tiles() {
        const MapRecord* m = map();
        return std::vector<int32_t>(m->tiles, m->tiles + (size_t)m->width * m->height);
    }

    // A map of the given size, every tile the given value, owned by the map task.
    void make_map(int32_t width, int32_t height, int32_t value = TILE_EMPTY) {
        MapRecord* m = map();
        std::free(m->tiles);
        m->width = width;
        m->height = height;
        m->tiles = (int32_t*)std::calloc((size_t)width * height + 1, sizeof(int32_t));
        for (int32_t i = 0; i < width * height; ++i)
            m->tiles[i] = value;
    }

    // An enemy task already running, appended to the root's list, with the record's box and
    // the given scripts (copied to the heap).
    Task* add_enemy(EnemyRecord record, const std::vector<MoveStep>& moves = {},
                    const std::vector<ShotStep>& shots = {}) {
        Task* t = task_create(enemy_run, free_enemy_scripts, PRIORITY_ENEMY);
        t->owner = root_;
        record.move_count = (int32_t)moves.size();
        record.shot_count = (int32_t)shots.size();
        record.moves = (MoveStep*)copy(moves.data(), moves.size() * sizeof(MoveStep));
        record.shots = (ShotStep*)copy(shots.data(), shots.size() * sizeof(ShotStep));
        *record_of<EnemyRecord>(t) = record;
        GameRecord* g = game();
        g->enemies = (Task**)std::realloc(g->enemies, (g->enemy_count + 1) * sizeof(Task*));
        g->enemies[g->enemy_count++] = t;
        return t;
    }
    static void* copy(const void* data, size_t size) {
        if (size == 0) return nullptr;
        void* block = std::malloc(size);
        std::memcpy(block, data, size);
        return block;
    }

    // Runs whole ticks of the pool: every active task, then the sweep.
    void run_ticks(int count) {
        for (int i = 0; i < count; ++i)
            task_run_tick();
    }

    // The live shot tasks, in run order.
    std::vector<Task*> shots() {
        std::vector<Task*> found;
        for (Task* t = g_task_pool.head; t; t = t->next)
            if (t->status == TASK_ACTIVE && t->priority == PRIORITY_SHOT) found.push_back(t);
        return found;
    }

    StageWorld world_{};
    Task* root_ = nullptr;
    Task* player_ = nullptr;
    Task* map_ = nullptr;
};

// The same with the headless display open and a cleared back buffer; slots filled with
// make_slot are emptied again afterwards.
class StageScreen : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        headless_display_reset();
        ASSERT_TRUE(display_init());
        clear_back_buffer();
    }
    void TearDown() override {
        for (SpriteSlot& slot : g_sprites)
            release_sprite(&slot);
        display_shutdown();
        headless_display_reset();
        StageFixture::TearDown();
    }
    // A slot of one colour.
    static void solid_slot(int slot, int width, int height, uint8_t colour) {
        make_slot(&g_sprites[slot], width, height, [colour](int, int) { return colour; });
    }
};
