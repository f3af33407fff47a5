// Shots: the block test over the tiles under the box, enemies, the balloon's inner box, the
// move and the draw.
#include "tests/support/stage_world.h"

#include "game/assets.h"
#include "game/shot.h"

#include <random>
#include <vector>

namespace {

// The block test over the whole map: a shot hits when its box overlaps any block tile strictly
// (boxes that only touch do not), wherever the box lies.
bool hits_any_block(const MapRecord* map, int32_t a, int32_t b, int32_t w, int32_t h) {
    for (int32_t i = 0; i < map->height; ++i)
        for (int32_t j = 0; j < map->width; ++j)
            if (map->tiles[i * map->width + j] == TILE_BLOCK && a < j * 48 + 48 &&
                (int64_t)a + w > j * 48 && b < i * 48 + 48 && (int64_t)b + h > i * 48)
                return true;
    return false;
}

using ShotBlocks = StageFixture;

TEST_F(ShotBlocks, TheTilesUnderTheBoxGiveTheSameOutcomeAsEveryBlock) {
    std::mt19937 rng(40);
    std::uniform_int_distribution<int> size(0, 7), tile(0, 3), position(-120, 420),
        extent(-60, 110);
    for (int round = 0; round < 400; ++round) {
        make_map(size(rng), size(rng));
        for (int i = 0; i < map()->width * map()->height; ++i)
            map()->tiles[i] = tile(rng) == 1 ? 1 : tile(rng) == 2 ? 2 : 0;
        for (int probe = 0; probe < 200; ++probe) {
            int32_t a = position(rng), b = position(rng), w = extent(rng), h = extent(rng);
            ASSERT_EQ(box_hits_block(map(), a, b, w, h), hits_any_block(map(), a, b, w, h))
                << map()->width << "x" << map()->height << " box " << a << "," << b << " " << w
                << "x" << h;
        }
    }
    // Far beyond the map, and at the ends of the int range.
    make_map(3, 3, TILE_BLOCK);
    EXPECT_FALSE(box_hits_block(map(), 2147483647, 2147483647, 8, 8));
    EXPECT_FALSE(box_hits_block(map(), -2147483647 - 1, 10, 8, 8));
    EXPECT_TRUE(box_hits_block(map(), -2147483647 - 1 + 100, 10, 2147483647, 8));
}

class ShotTest : public StageScreen {
  protected:
    void SetUp() override {
        StageScreen::SetUp();
        solid_slot(SPRITE_SHOT, 8, 8, 44);
        make_map(14, 10);
        game()->phase = PHASE_PLAY;
        player()->x = 5000.0f;
        player()->y = 5000.0f;
        player()->shot_tick = 77;
    }
    Task* shot(float x, float y, float vx, float vy, bool from_player) {
        Task* t = shot_create(root_, x, y, vx, vy, from_player);
        EXPECT_NE(t, nullptr);
        return t;
    }
    EnemyRecord* enemy_at(int32_t x, int32_t y, int32_t w, int32_t h, int32_t harmful) {
        Task* t = add_enemy(enemy_box(x, y, w, h, harmful));
        t->update = idle; // enemies are not under test here
        return record_of<EnemyRecord>(t);
    }
};

// Tests use the next position truncated toward zero; the stored position moves exactly.
TEST_F(ShotTest, TestsUseTheTruncatedNextPosition) {
    const struct {
        const char* name;
        float x, vx;
        int32_t block_column;
        int killed_on_tick; // 0: still flying after 6 ticks
    } cases[] = {
        {"creeping up to a block", 39.5f, 0.4f, 1, 4}, // next x 39.9, 40.3, 40.7, 41.1
        {"toward zero left of the map", -8.4f, 0.5f, 0,
         1}, // -7.9 truncates to -7: overlaps column 0
        {"touching is no hit", 40.0f, 0.0f, 1, 0},
        {"moving away", 49.0f, -1.0f, 0, 2}, // next x 48 touches, then 47 overlaps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        map()->tiles[1 * 14 + c.block_column] = TILE_BLOCK;
        Task* t = shot(c.x, 60.0f, c.vx, 0.0f, true);
        int killed = 0;
        for (int tick = 1; tick <= 6 && !killed; ++tick) {
            task_run_tick();
            if (t->status != TASK_ACTIVE) killed = tick;
        }
        EXPECT_EQ(killed, c.killed_on_tick);
    }
}

TEST_F(ShotTest, TheStoredPositionMovesByTheExactVelocity) {
    Task* t = shot(10.25f, 20.5f, 0.1f, -0.3f, true);
    float x = 10.25f, y = 20.5f;
    for (int i = 0; i < 50; ++i) {
        task_run_tick();
        x = (float)((double)x + (double)0.1f);
        y = (float)((double)y + (double)-0.3f);
    }
    EXPECT_EQ(record_of<ShotRecord>(t)->x, x);
    EXPECT_EQ(record_of<ShotRecord>(t)->y, y);
}

TEST_F(ShotTest, OnlyBlocksStopShots) {
    map()->tiles[1 * 14 + 1] = TILE_NEEDLE;
    map()->tiles[1 * 14 + 2] = TILE_GOAL;
    map()->tiles[1 * 14 + 3] = TILE_ONE_UP;
    map()->tiles[1 * 14 + 4] = TILE_START;
    Task* t = shot(40.0f, 60.0f, 5.0f, 0.0f, true);
    run_ticks(40);
    EXPECT_EQ(t->status, TASK_ACTIVE);
    EXPECT_EQ(record_of<ShotRecord>(t)->x, 240.0f);
}

// A shot that has left the map is stopped only by an enemy box.
TEST_F(ShotTest, ShotsFlyOnBeyondTheMap) {
    Task* t = shot(-20.0f, -20.0f, -7.0f, -3.0f, false);
    run_ticks(1000);
    EXPECT_EQ(t->status, TASK_ACTIVE);
    EXPECT_EQ(record_of<ShotRecord>(t)->x, -7020.0f);
}

// The shot is drawn at the position after the move, in the tick a block stops it too.
TEST_F(ShotTest, DrawnAfterTheMoveEvenWhenStopped) {
    map()->tiles[1 * 14 + 1] = TILE_BLOCK;
    map()->camera_x = 10;
    map()->camera_y = 20;
    Task* t = shot(36.0f, 60.0f, 5.0f, 0.0f, true);
    task_run_tick();
    EXPECT_NE(t->status, TASK_ACTIVE);
    EXPECT_EQ(back(31, 40), 44);
    EXPECT_EQ(back(38, 47), 44);
    EXPECT_EQ(back(30, 40), 0);
    EXPECT_EQ(back(39, 40), 0);
}

TEST_F(ShotTest, BeforePlayShotsAreDrawnAndDoNotMove) {
    game()->phase = PHASE_READY;
    Task* t = shot(100.0f, 100.0f, 5.0f, 5.0f, false);
    map()->tiles[2 * 14 + 2] = TILE_BLOCK;
    task_run_tick();
    EXPECT_EQ(t->status, TASK_ACTIVE);
    EXPECT_EQ(record_of<ShotRecord>(t)->x, 100.0f);
    EXPECT_EQ(back(100, 100), 44);
}

// An enemy shot bursts the balloon only inside the inner box, 10 to 38 pixels into the frame.
TEST_F(ShotTest, EnemyBallsMeetOnlyTheBalloonsInnerBox) {
    const struct {
        float next_x, next_y; // the shot's next position
        bool burst;
    } cases[] = {
        {102.0f, 120.0f, false}, {103.0f, 120.0f, true},  {138.0f, 120.0f, false},
        {137.9f, 120.0f, true},  {120.0f, 102.0f, false}, {120.0f, 102.9f, false},
        {120.0f, 103.0f, true},  {120.0f, 137.0f, true},  {120.0f, 138.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.next_x << "," << c.next_y);
        TearDown();
        SetUp();
        player()->x = 100.0f;
        player()->y = 100.0f;
        game()->outcome = OUTCOME_GOAL;
        Task* t = shot(c.next_x - 1.0f, c.next_y - 1.0f, 1.0f, 1.0f, false);
        task_run_tick();
        EXPECT_EQ(game()->outcome, c.burst ? OUTCOME_MISS : OUTCOME_GOAL);
        EXPECT_EQ(player()->shot_tick, c.burst ? 0u : 77u);
        EXPECT_EQ(t->status, TASK_ACTIVE); // the shot flies on
    }
}

TEST_F(ShotTest, PlayerBallsNeverBurstTheBalloon) {
    player()->x = 100.0f;
    player()->y = 100.0f;
    shot(116.0f, 116.0f, 1.0f, 0.0f, true);
    task_run_tick();
    EXPECT_EQ(game()->outcome, OUTCOME_NONE);
}

// The three tests run on one tick even after a block has stopped the shot.
TEST_F(ShotTest, AStoppedBallStillBurstsTheBalloonAndDefeatsEnemies) {
    map()->tiles[2 * 14 + 2] = TILE_BLOCK; // map pixels 96..143
    player()->x = 80.0f;
    player()->y = 80.0f;
    Task* enemy_shot = shot(95.0f, 95.0f, 1.0f, 1.0f, false);
    EnemyRecord* e = enemy_at(90, 90, 20, 20, 0);
    Task* player_shot = shot(95.0f, 95.0f, 1.0f, 1.0f, true);
    task_run_tick();
    EXPECT_EQ(game()->outcome, OUTCOME_MISS);
    EXPECT_EQ(e->defeated, 1);
    EXPECT_NE(enemy_shot->status, TASK_ACTIVE);
    EXPECT_NE(player_shot->status, TASK_ACTIVE);
}

TEST_F(ShotTest, APlayerShotDefeatsEveryEnemyItOverlaps) {
    EnemyRecord* harmful = enemy_at(200, 200, 48, 48, 1);
    EnemyRecord* platform = enemy_at(220, 180, 48, 48, 0);
    EnemyRecord* touching = enemy_at(200, 212, 48, 48, 1); // its top meets the shot's bottom
    EnemyRecord* apart = enemy_at(300, 300, 48, 48, 1);
    game()->enemies[3] = nullptr; // an enemy the pool had no room for
    Task* t = shot(229.0f, 203.0f, 1.0f, 1.0f, true);
    task_run_tick();
    EXPECT_EQ(harmful->defeated, 1);
    EXPECT_EQ(platform->defeated, 1);
    EXPECT_EQ(touching->defeated, 0);
    EXPECT_EQ(apart->defeated, 0);
    EXPECT_NE(t->status, TASK_ACTIVE);
}

TEST_F(ShotTest, EnemyShotsAndDefeatedEnemiesLetShotsThrough) {
    EnemyRecord* e = enemy_at(200, 200, 48, 48, 1);
    Task* enemy_shot = shot(210.0f, 210.0f, 1.0f, 0.0f, false);
    task_run_tick();
    EXPECT_EQ(e->defeated, 0);
    EXPECT_EQ(enemy_shot->status, TASK_ACTIVE);

    e->defeated = 1;
    Task* player_shot = shot(210.0f, 210.0f, 1.0f, 0.0f, true);
    task_run_tick();
    EXPECT_EQ(player_shot->status, TASK_ACTIVE);
}

TEST_F(ShotTest, AFullPoolCreatesNoShot) {
    while (g_task_pool.live_count < TASK_SLOTS)
        task_create(idle, nullptr, 90);
    EXPECT_EQ(shot_create(root_, 0.0f, 0.0f, 1.0f, 1.0f, true), nullptr);
}

} // namespace
