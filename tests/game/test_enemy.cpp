// Enemies: their states, the movement and firing scripts, the contact with the balloon, the
// defeat and the draw.
#include "tests/support/stage_world.h"

#include "game/assets.h"
#include "game/phase_wait.h"
#include "game/shot.h"

#include <vector>

namespace {

class EnemyTest : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        make_map(14, 10);
        game()->phase = PHASE_PLAY;
        // The player far away unless a test places it.
        player()->x = 5000.0f;
        player()->y = 5000.0f;
        player()->shot_tick = 77;
    }

    // Runs ticks and lists the shots fired in each (ticks counted from 1). Nothing stops a
    // shot on the empty map, so the shots of a tick are the ones beyond the earlier count.
    struct Fired {
        int tick;
        float vx;
    };
    std::vector<Fired> fire_log(int ticks) {
        std::vector<Fired> log;
        for (int t = 1; t <= ticks; ++t) {
            size_t before = shots().size();
            task_run_tick();
            std::vector<Task*> now = shots();
            for (size_t i = before; i < now.size(); ++i)
                log.push_back({t, record_of<ShotRecord>(now[i])->vx});
        }
        return log;
    }
};

TEST_F(EnemyTest, WaitsForTheCountdownAndActsOnlyInPlay) {
    Task* t =
        add_enemy(enemy_box(100, 100, 48, 48), {{STEP_MOVE, 1, 0, 100}}, {{STEP_SHOT, 1, 0, 1}});
    t->update = phase_wait;
    game()->phase = PHASE_INTRO;
    task_run_tick();
    EXPECT_EQ(t->update, phase_wait);
    game()->phase = PHASE_READY;
    task_run_tick();
    EXPECT_EQ(t->update, enemy_run);
    task_run_tick(); // the ready countdown: drawn, not moved, not fired
    EXPECT_EQ(record_of<EnemyRecord>(t)->x, 100);
    EXPECT_EQ(record_of<EnemyRecord>(t)->shot_clock, 0);
    EXPECT_TRUE(shots().empty());
    game()->phase = PHASE_PLAY;
    task_run_tick();
    EXPECT_EQ(record_of<EnemyRecord>(t)->x, 101);
    EXPECT_EQ(shots().size(), 1u);
}

TEST_F(EnemyTest, ATurretFiresAtItsTimeAndEveryRepeatAfter) {
    add_enemy(enemy_box(100, 100, 48, 48), {}, {{STEP_SHOT, -4, 0, 20}, {STEP_REPE, 0, 0, 40}});
    std::vector<int> ticks;
    for (const Fired& f : fire_log(140))
        ticks.push_back(f.tick);
    EXPECT_EQ(ticks, (std::vector<int>{20, 60, 100, 140}));
}

// Entries after a REPE compare with the clock it has just set; entries before it wait for the
// next pass.
TEST_F(EnemyTest, EntriesAfterARepeatSeeTheNewClock) {
    add_enemy(enemy_box(100, 100, 48, 48), {},
              {{STEP_SHOT, 1, 0, 0}, {STEP_REPE, 0, 0, 3}, {STEP_SHOT, 2, 0, 0}});
    std::vector<int> ticks;
    for (const Fired& f : fire_log(10)) {
        ticks.push_back(f.tick);
        EXPECT_EQ(f.vx, 2.0f);
    }
    EXPECT_EQ(ticks, (std::vector<int>{3, 6, 9}));
}

TEST_F(EnemyTest, SeveralEntriesActInOneTickAndOthersDoNothing) {
    add_enemy(enemy_box(100, 100, 48, 48), {},
              {{STEP_SHOT, 1, 0, 2}, {STEP_NOTHING, 9, 0, 2}, {STEP_SHOT, 3, 0, 2}});
    std::vector<Fired> log = fire_log(3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].tick, 2);
    EXPECT_EQ(log[0].vx, 1.0f);
    EXPECT_EQ(log[1].vx, 3.0f);
}

// The example stage's platform rises 24 pixels once, then shuttles 96 pixels right and back,
// 96 ticks a round trip.
TEST_F(EnemyTest, TheShuttleScript) {
    Task* t = add_enemy(enemy_box(240, 288, 48, 48, 0), {{STEP_MOVE, 0, -1, 24},
                                                         {STEP_MOVE, 2, 0, 48},
                                                         {STEP_MOVE, -2, 0, 48},
                                                         {STEP_REPE, 1, 0, JUMP_FRAMES}});
    const EnemyRecord* e = record_of<EnemyRecord>(t);
    int x = 240, y = 288;
    for (int tick = 1; tick <= 24 + 96 * 3; ++tick) {
        task_run_tick();
        if (tick <= 24)
            y -= 1;
        else
            x += ((tick - 25) % 96) < 48 ? 2 : -2;
        ASSERT_EQ(e->x, x) << "tick " << tick;
        ASSERT_EQ(e->y, y) << "tick " << tick;
    }
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 264);
}

struct MoveCase {
    const char* name;
    std::vector<MoveStep> moves;
    std::vector<int> xs; // x after each tick, from 0
};

TEST_F(EnemyTest, MovementScripts) {
    const MoveCase cases[] = {
        {"three steps wrap to the first",
         {{STEP_MOVE, 1, 0, 1}, {STEP_MOVE, 10, 0, 2}, {STEP_MOVE, 100, 0, 1}},
         {1, 11, 21, 121, 122, 132, 142, 242}},
        {"a step of 0 frames or fewer lasts one tick",
         {{STEP_MOVE, 1, 0, 0}, {STEP_MOVE, 10, 0, -5}},
         {1, 11, 12, 22}},
        {"a jump at step 0 is a one-tick move",
         {{STEP_REPE, 5, 0, JUMP_FRAMES}, {STEP_MOVE, 1, 0, 2}},
         {5, 6, 7, 12, 13}},
        // The jump's target is a jump too: it is not tested, so it moves by its dx.
        {"a jump onto a jump",
         {{STEP_MOVE, 1, 0, 1}, {STEP_REPE, 2, 0, JUMP_FRAMES}, {STEP_REPE, 3, 0, JUMP_FRAMES}},
         {1, 4, 5, 8}},
        {"a jump outside the table goes to step 0",
         {{STEP_MOVE, 1, 0, 1}, {STEP_REPE, 9, 0, JUMP_FRAMES}},
         {1, 2, 3}},
        {"a jump below the table goes to step 0",
         {{STEP_MOVE, 1, 0, 1}, {STEP_REPE, -3, 0, JUMP_FRAMES}},
         {1, 2, 3}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Task* t = add_enemy(enemy_box(0, 0, 8, 8, 0), c.moves);
        std::vector<int> xs;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            task_run_tick();
            xs.push_back(record_of<EnemyRecord>(t)->x);
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(EnemyTest, WithoutMovesTheEnemyStays) {
    Task* t = add_enemy(enemy_box(30, 40, 48, 48));
    run_ticks(10);
    EXPECT_EQ(record_of<EnemyRecord>(t)->x, 30);
    EXPECT_EQ(record_of<EnemyRecord>(t)->y, 40);
    EXPECT_EQ(record_of<EnemyRecord>(t)->shot_clock, 10);
}

// Shots start centred on the box, by integer halves truncated toward zero.
TEST_F(EnemyTest, ShotsStartAtTheMiddleOfTheBox) {
    const struct {
        EnemyRecord enemy;
        float x, y;
    } cases[] = {
        {enemy_box(100, 100, 48, 48), 120.0f, 120.0f},
        {enemy_box(0, 0, 5, 5), -1.0f, -1.0f},
        {enemy_box(10, 20, 9, 1), 10.0f, 17.0f},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        add_enemy(c.enemy, {}, {{STEP_SHOT, 3, -2, 1}});
        game()->phase = PHASE_PLAY;
        // A tick in play fires the shot, which moves once in the same tick; look before that.
        game()->enemies[0]->update(game()->enemies[0]);
        ASSERT_EQ(shots().size(), 1u);
        const ShotRecord* s = record_of<ShotRecord>(shots()[0]);
        EXPECT_EQ(s->x, c.x);
        EXPECT_EQ(s->y, c.y);
        EXPECT_EQ(s->vx, 3.0f);
        EXPECT_EQ(s->vy, -2.0f);
        EXPECT_EQ(s->w, 8);
        EXPECT_EQ(s->h, 8);
        EXPECT_EQ(s->sprite, SPRITE_SHOT);
        EXPECT_EQ(s->from_player, 0);
        EXPECT_EQ(shots()[0]->owner, root_);
        EXPECT_EQ(shots()[0]->update, shot_fly);
    }
}

TEST_F(EnemyTest, AFullPoolFiresNothingAndTheScriptGoesOn) {
    Task* t = add_enemy(enemy_box(0, 0, 48, 48), {{STEP_MOVE, 1, 0, 1}},
                        {{STEP_SHOT, 1, 0, 1}, {STEP_REPE, 0, 0, 1}});
    while (g_task_pool.live_count < TASK_SLOTS)
        task_create(idle, nullptr, 90);
    run_ticks(3);
    EXPECT_TRUE(shots().empty());
    EXPECT_EQ(record_of<EnemyRecord>(t)->x, 3);
    EXPECT_EQ(record_of<EnemyRecord>(t)->shot_clock, 0);
}

// The enemy's integer box against the player's float 48x48 box, strictly.
TEST_F(EnemyTest, ContactBurstsOnlyOnOverlapAndOnlyWhenHarmful) {
    const struct {
        const char* name;
        EnemyRecord enemy;
        float px, py;
        bool burst;
    } cases[] = {
        {"right edge on the player's left edge", enemy_box(52, 100, 48, 48), 100.0f, 100.0f, false},
        {"one pixel more", enemy_box(53, 100, 48, 48), 100.0f, 100.0f, true},
        {"a fraction over", enemy_box(52, 100, 48, 48), 99.9f, 100.0f, true},
        {"left edge on the player's right edge", enemy_box(148, 100, 48, 48), 100.0f, 100.0f,
         false},
        {"bottom edge on the player's top", enemy_box(100, 52, 48, 48), 100.0f, 100.0f, false},
        {"top edge on the player's bottom", enemy_box(100, 148, 48, 48), 100.0f, 100.0f, false},
        {"inside", enemy_box(110, 110, 4, 4), 100.0f, 100.0f, true},
        {"a platform", enemy_box(100, 100, 48, 48, 0), 100.0f, 100.0f, false},
        {"passed through", enemy_box(100, 100, 48, 48, 2), 100.0f, 100.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_enemy(c.enemy);
        player()->x = c.px;
        player()->y = c.py;
        game()->outcome = OUTCOME_GOAL; // a goal in the same tick loses to the miss
        task_run_tick();
        EXPECT_EQ(game()->outcome, c.burst ? OUTCOME_MISS : OUTCOME_GOAL);
        EXPECT_EQ(player()->shot_tick, c.burst ? 0u : 77u);
    }
}

// A defeat set during a tick takes effect after the enemy's next run: it still moves, fires,
// touches and is drawn, then it idles with an empty box.
TEST_F(EnemyTest, ADefeatedEnemyRunsOnceMoreThenVanishes) {
    Task* t =
        add_enemy(enemy_box(100, 100, 48, 48), {{STEP_MOVE, 1, 0, 10}}, {{STEP_SHOT, 1, 0, 1}});
    EnemyRecord* e = record_of<EnemyRecord>(t);
    e->defeated = 1;
    player()->x = 140.0f;
    player()->y = 100.0f;
    task_run_tick();
    EXPECT_EQ(t->update, idle);
    EXPECT_EQ(game()->outcome, OUTCOME_MISS);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(e->x, 0);
    EXPECT_EQ(e->y, 0);
    EXPECT_EQ(e->w, 0);
    EXPECT_EQ(e->h, 0);
}

TEST_F(EnemyTest, FreeEnemyScriptsReleasesBothTables) {
    Task* t = add_enemy(enemy_box(0, 0, 8, 8), {{STEP_MOVE, 1, 0, 1}}, {{STEP_SHOT, 1, 0, 1}});
    task_kill(t);
    EXPECT_EQ(record_of<EnemyRecord>(t)->moves, nullptr);
    EXPECT_EQ(record_of<EnemyRecord>(t)->shots, nullptr);
}

// Positions and clocks from a stage file are never limited; they wrap rather than overflow.
TEST_F(EnemyTest, HugeValuesWrap) {
    Task* t = add_enemy(enemy_box(2147483600, 0, 2147483647, 8), {{STEP_MOVE, 100, 0, 1}},
                        {{STEP_REPE, 2147483647, 0, 1}});
    run_ticks(2);
    EXPECT_EQ(record_of<EnemyRecord>(t)->x, (int32_t)(2147483600u + 200u));
    EXPECT_EQ(record_of<EnemyRecord>(t)->shot_clock, (int32_t)0x80000000u);
}

// Only the turret's slot holds a picture: colour 33.
class EnemyDrawTest : public StageScreen {
  protected:
    void SetUp() override {
        StageScreen::SetUp();
        make_map(14, 10);
        solid_slot(SPRITE_TURRET, 64, 64, 33);
    }
};

TEST_F(EnemyDrawTest, DrawnThroughTheCameraAtItsBoxSize) {
    add_enemy(enemy_box(130, 90, 20, 10));
    player()->x = 5000.0f;
    map()->camera_x = 100;
    map()->camera_y = 50;
    game()->phase = PHASE_READY;
    task_run_tick();
    EXPECT_EQ(back(30, 40), 33);
    EXPECT_EQ(back(49, 49), 33);
    EXPECT_EQ(back(50, 40), 0);
    EXPECT_EQ(back(30, 50), 0);
    EXPECT_EQ(back(29, 40), 0);
}

TEST_F(EnemyDrawTest, ASpriteOutsideTheTableDrawsNothing) {
    EnemyRecord below = enemy_box(0, 0, 48, 48);
    below.sprite = -1;
    EnemyRecord beyond = enemy_box(0, 0, 48, 48);
    beyond.sprite = SPRITE_SLOTS;
    add_enemy(below);
    add_enemy(beyond);
    game()->phase = PHASE_READY;
    task_run_tick();
    EXPECT_EQ(back(10, 10), 0);
}

} // namespace
