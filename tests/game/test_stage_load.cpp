// Loading stage files from the stage folder: the example stage, the file names and the number
// read back from one, a missing file, a full task pool, and the enemy list of the stage before.
#include "tests/support/stage_world.h"

#include "game/phase_wait.h"
#include "game/stage.h"
#include "platform/data_file.h"
#include "tests/support/scratch_data.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs each test inside a folder of its own with a "stage" folder in it.
class StageLoad : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        fs::create_directories(dir_ / "stage");
        scratch_.enter();
    }
    void write_stage(const std::string& name, const std::string& text) {
        FILE* f = std::fopen(("stage/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    void copy_example() {
        fs::copy_file(fs::path(SKYFRAME_DATA_DIR) / ".." / "tests" / "data" / "stage" /
                          "stage01.std",
                      dir_ / "stage" / "stage01.std");
    }

    ScratchData scratch_{"stage"};
    const fs::path& dir_ = scratch_.dir();
};

TEST_F(StageLoad, TheExampleStage) {
    copy_example();
    game()->time_limit = 5;
    ASSERT_TRUE(load_stage(root_, 1));
    EXPECT_EQ(game()->time_limit, 120);
    ASSERT_EQ(map()->width, 14);
    ASSERT_EQ(map()->height, 10);
    EXPECT_EQ(map()->tiles[7 * 14 + 2], TILE_EMPTY);
    EXPECT_EQ(map()->tiles[2 * 14 + 11], TILE_GOAL);
    EXPECT_EQ(map()->tiles[4 * 14 + 6], TILE_ONE_UP);
    EXPECT_EQ(map()->tiles[9 * 14 + 4], TILE_NEEDLE);
    EXPECT_EQ(player()->x, 96.0f);
    EXPECT_EQ(player()->y, 336.0f);
    EXPECT_EQ(map()->one_up_x, 288);
    EXPECT_EQ(map()->one_up_y, 192);
    EXPECT_EQ(map()->goal_x, 552);
    EXPECT_EQ(map()->goal_y, 120);

    ASSERT_EQ(game()->enemy_count, 2);
    Task* turret = game()->enemies[0];
    Task* platform = game()->enemies[1];
    EXPECT_EQ(turret->update, phase_wait);
    EXPECT_EQ(turret->cleanup, free_enemy_scripts);
    EXPECT_EQ(turret->priority, PRIORITY_ENEMY);
    EXPECT_EQ(turret->owner, root_);
    EXPECT_EQ(turret->next, platform); // enemies run in list order
    const EnemyRecord* t = record_of<EnemyRecord>(turret);
    EXPECT_EQ(t->sprite, 15);
    EXPECT_EQ(t->x, 576);
    EXPECT_EQ(t->y, 336);
    EXPECT_EQ(t->harmful, 1);
    EXPECT_EQ(t->move_count, 0);
    EXPECT_EQ(t->moves, nullptr);
    ASSERT_EQ(t->shot_count, 2);
    EXPECT_EQ(t->shots[0].vx, -4);
    EXPECT_EQ(t->shots[1].kind, STEP_REPE);
    EXPECT_EQ(t->shots[1].time, 40);
    const EnemyRecord* p = record_of<EnemyRecord>(platform);
    EXPECT_EQ(p->sprite, 6);
    EXPECT_EQ(p->x, 240);
    EXPECT_EQ(p->y, 288);
    EXPECT_EQ(p->harmful, 0);
    ASSERT_EQ(p->move_count, 4);
    EXPECT_EQ(p->moves[3].kind, STEP_REPE);
    EXPECT_EQ(p->moves[3].frames, JUMP_FRAMES);
    EXPECT_EQ(p->shots, nullptr);
}

TEST_F(StageLoad, TheStageNumberNamesTheFile) {
    write_stage("stage07.std", "stat 7,1,1 exit");
    write_stage("stage15.std", "stat 15,1,1 exit");
    ASSERT_TRUE(load_stage(root_, 7));
    EXPECT_EQ(game()->time_limit, 7);
    ASSERT_TRUE(load_stage(root_, 15));
    EXPECT_EQ(game()->time_limit, 15);
}

// The names a pack's folder, the page's stages and the records read a stage's number from.
TEST(StageFileName, TheNumberOfANameIsTheOneItWasMadeFrom) {
    EXPECT_EQ(stage_file_name(7), "stage07.std");
    EXPECT_EQ(stage_name(15), "stage15");
    for (int stage = 0; stage <= 99; ++stage)
        EXPECT_EQ(stage_file_number(stage_file_name(stage)), stage);
    for (const char* other : {"stage7.std", "stage007.std", "stage0a.std", "stage07.STD",
                              "Stage07.std", "stage07.stdx", "stage07", "xstage07.std", ""})
        EXPECT_EQ(stage_file_number(other), -1) << other;
}

TEST_F(StageLoad, AMissingOrUnreadableFileChangesNothing) {
    game()->time_limit = 42;
    EXPECT_FALSE(load_stage(root_, 3));
    fs::create_directory(dir_ / "stage" / "stage04.std");
    EXPECT_FALSE(load_stage(root_, 4));
    EXPECT_EQ(game()->time_limit, 42);
    EXPECT_EQ(map()->tiles, nullptr);
    EXPECT_EQ(g_task_pool.live_count, 3);
}

// Each failed load says on standard error which file and why, the first time only: the intro
// tries the stage again on every tick.
TEST_F(StageLoad, AFailedLoadSaysOnceWhichFileAndWhy) {
    forget_load_failures();
    fs::create_directory(dir_ / "stage" / "stage04.std");
    write_stage("stage05.std", "stat 9,1001,1000 csdt exit");
    write_stage("stage06.std", "stat 9,14,10 enec 1000001, exit");
    write_stage("stage07.std", "stat 9,14,10 enec 1, enem 0,0,0,0,0,1000001,0,0 exit");
    struct Case {
        int stage;
        const char* line;
    };
    const Case cases[] = {
        {3, "skyframe: stage/stage03.std: cannot open: No such file or directory\n"},
        {4, "skyframe: stage/stage04.std: is a directory\n"},
        {5, "skyframe: stage/stage05.std: more than 1,000,000 tiles\n"},
        {6, "skyframe: stage/stage06.std: more than 1,000,000 enemies\n"},
        {7, "skyframe: stage/stage07.std: more than 1,000,000 script entries\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_stage(root_, c.stage));
        EXPECT_FALSE(load_stage(root_, c.stage));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    EXPECT_EQ(map()->tiles, nullptr);
    EXPECT_EQ(g_task_pool.live_count, 3);
}

// The tasks of the stage before died with its attempt; their list must not outlive it, even
// when the new file has no enemies.
TEST_F(StageLoad, TheListOfTheStageBeforeIsReleased) {
    copy_example();
    ASSERT_TRUE(load_stage(root_, 1));
    task_kill_all_but_root(PRIORITY_ROOT);
    task_run_tick();
    player_ = task_create(idle, nullptr, PRIORITY_PLAYER);
    map_ = task_create(idle, free_tiles, PRIORITY_MAP);
    game()->player_task = player_;
    game()->map_task = map_;
    write_stage("stage02.std", "stat 60,14,10 exit");
    ASSERT_TRUE(load_stage(root_, 2));
    EXPECT_EQ(game()->enemy_count, 0);
    EXPECT_EQ(game()->enemies, nullptr);
}

// With one free slot left, the turret gets it and the platform's entry stays empty.
TEST_F(StageLoad, AFullPoolLeavesEntriesEmpty) {
    copy_example();
    while (g_task_pool.live_count < TASK_SLOTS - 1)
        task_create(idle, nullptr, 90);
    ASSERT_TRUE(load_stage(root_, 1));
    ASSERT_EQ(game()->enemy_count, 2);
    ASSERT_NE(game()->enemies[0], nullptr);
    EXPECT_EQ(enemy(0)->sprite, 15);
    EXPECT_EQ(game()->enemies[1], nullptr);
}

} // namespace
