/*
 * Drives the task pool with small tasks that write to a shared log when they run or are cleaned
 * up, then compares that log with the order expected. Some of these tasks also create or kill
 * others in the middle of a tick. Pool, log and g_spawned are globals, so the TaskPoolTest fixture
 * resets them before a test and checks the run list after it. The FrameTick tests go without the
 * fixture: they clear g_tasks_started themselves, so that the next tick counts as the first and
 * builds the root anew.
 */
#include "game/flow.h"
#include "game/root.h"
#include "game/task_records.h"
#include "tasks/tasks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each entry is 'u' or 'c' and the task's tag.
using Log = std::vector<std::pair<char, int>>;
Log g_log;

// Each test task logs "u<tag>" when it runs and "c<tag>" when it is cleaned up.
int tag_of(Task* t) {
    return t->work[0];
}
void log_update(Task* t) {
    g_log.push_back({'u', tag_of(t)});
}
void log_cleanup(Task* t) {
    g_log.push_back({'c', tag_of(t)});
}

Task* make(int tag, int priority, TaskFn update = log_update, TaskFn cleanup = log_cleanup) {
    Task* t = task_create(update, cleanup, priority);
    // One byte holds the tag, so tags must stay within 0 to 255. The pool must also have a free
    // slot here, since task_create returns null when it is full.
    t->work[0] = (unsigned char)tag;
    return t;
}

// A task whose owner field names the task it acts on during its update.
Task* g_spawned;
void spawn_same(Task* t) {
    log_update(t);
    // The null check limits this to one new task, however many ticks the creator runs.
    if (!g_spawned) g_spawned = make(90, t->priority);
}
void spawn_lower(Task* t) {
    log_update(t);
    // One priority lower sorts the new task ahead of its creator, a part of the list the current
    // pass has already gone through.
    if (!g_spawned) g_spawned = make(91, t->priority - 1);
}
void kill_owner(Task* t) {
    log_update(t);
    task_kill(t->owner);
}
void kill_everything(Task* t) {
    log_update(t);
    // The walk reads u->next after killing u, itself included, which relies on a killed task
    // staying linked until the sweep.
    for (Task* u = g_task_pool.head; u; u = u->next)
        if (u->status == TASK_ACTIVE) task_kill(u);
}

void check_list_invariants() {
    int count = 0;
    Task* prev = nullptr;
    for (Task* t = g_task_pool.head; t; t = t->next) {
        EXPECT_EQ(t->prev, prev);
        EXPECT_NE(t->status, TASK_FREE);
        if (prev) {
            EXPECT_LE(prev->priority, t->priority);
        }
        prev = t;
        ++count;
    }
    // A killed task not yet swept still counts, both in the list and in live_count.
    EXPECT_EQ(count, g_task_pool.live_count);
}

class TaskPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        task_pool_reset();
        g_log.clear();
        g_spawned = nullptr;
    }
    void TearDown() override { check_list_invariants(); }
};

TEST_F(TaskPoolTest, RunsInPriorityThenCreationOrderFromLowestSlot) {
    Task* a = make(1, 50);
    make(2, 10);
    make(3, 50);
    make(4, 10);
    EXPECT_EQ(a, &g_task_pool.slots[0]);
    task_run_tick();
    // The two tasks of priority 10 come first, then the two of 50, each pair in the order it was
    // made.
    EXPECT_EQ(g_log, (Log{{'u', 2}, {'u', 4}, {'u', 1}, {'u', 3}}));
}

TEST_F(TaskPoolTest, TaskCreatedDuringThePassRunsThisTickOnlyIfNotLower) {
    make(1, 30, spawn_same);
    make(2, 40);
    task_run_tick();
    EXPECT_EQ(g_log, (Log{{'u', 1}, {'u', 90}, {'u', 2}}));

    // A fresh start by hand: with g_spawned still set, spawn_lower would create nothing.
    SetUp();
    make(1, 30, spawn_lower);
    task_run_tick();
    EXPECT_EQ(g_log, (Log{{'u', 1}}));
    task_run_tick();
    // Task 91 has priority 29 against 30, so from the second tick on it runs before its creator.
    EXPECT_EQ(g_log, (Log{{'u', 1}, {'u', 91}, {'u', 1}}));
}

TEST_F(TaskPoolTest, KilledEarlierInTheTickDoesNotRunAndCleansUpOnce) {
    Task* killer = make(1, 10, kill_owner);
    Task* victim = make(2, 20);
    killer->owner = victim;
    task_run_tick();
    EXPECT_EQ(g_log, (Log{{'u', 1}, {'c', 2}}));
    task_kill(killer);
    task_kill(killer);
    EXPECT_EQ(g_log, (Log{{'u', 1}, {'c', 2}, {'c', 1}}));
}

TEST_F(TaskPoolTest, DeadSlotIsNotReusedBeforeTheSweep) {
    for (int i = 0; i < TASK_SLOTS; ++i)
        make(i % 200, 0, idle, nullptr);
    task_kill(&g_task_pool.slots[7]);
    // Slot 7 is dead but not swept, so the pool still counts as full.
    EXPECT_EQ(task_create(idle, nullptr, 0), nullptr);
    EXPECT_EQ(g_task_pool.live_count, TASK_SLOTS);
    task_run_tick();
    EXPECT_EQ(task_create(idle, nullptr, 0), &g_task_pool.slots[7]);
}

TEST_F(TaskPoolTest, EverythingDyingInOneTickEmptiesTheList) {
    make(1, 10, kill_everything);
    make(2, 20);
    make(3, 20);
    task_run_tick();
    EXPECT_EQ(g_log, (Log{{'u', 1}, {'c', 1}, {'c', 2}, {'c', 3}}));
    EXPECT_EQ(g_task_pool.head, nullptr);
    EXPECT_EQ(g_task_pool.live_count, 0);
    // A list emptied by the sweep must take a new head.
    Task* next = make(4, 5);
    EXPECT_EQ(g_task_pool.head, next);
}

TEST_F(TaskPoolTest, ClearWorkLeavesEverythingButTheWorkArea) {
    Task* t = make(1, 20);
    Task* owner = make(2, 30);
    t->owner = owner;
    t->work[100] = 9;
    task_clear_work(t);
    EXPECT_EQ(t->work[0], 0);
    EXPECT_EQ(t->work[100], 0);
    EXPECT_EQ(t->owner, owner);
    EXPECT_EQ(t->priority, 20);
    EXPECT_EQ(t->status, TASK_ACTIVE);
    EXPECT_EQ(t->update, log_update);
    EXPECT_EQ(t->cleanup, log_cleanup);
    EXPECT_EQ(t->next, owner);
}

TEST_F(TaskPoolTest, ShutdownCleansEveryTaskOnceRootLastAndRunsNoUpdate) {
    Task* root = make(0, PRIORITY_ROOT);
    make(1, 10);
    make(2, 60);
    Task* dead = make(3, 30);
    task_kill(dead);
    shutdown_tasks(PRIORITY_ROOT);
    // Task 3 logged its cleanup at task_kill, so the shutdown must not clean it again.
    EXPECT_EQ(g_log, (Log{{'c', 3}, {'c', 1}, {'c', 2}, {'c', 0}}));
    EXPECT_EQ(g_task_pool.head, nullptr);
    EXPECT_EQ(g_task_pool.live_count, 0);
    EXPECT_EQ(root->status, TASK_FREE);

    g_log.clear();
    shutdown_tasks(PRIORITY_ROOT); // an empty list: nothing happens
    EXPECT_TRUE(g_log.empty());
}

TEST(FrameTick, FirstCallCreatesTheRootItIsToldOfInSlotZeroAndRunsIt) {
    g_tasks_started = false;
    g_log.clear();
    g_task_pool.live_count = 3; // whatever came before, the first tick resets the pool
    const RootTask root_task = {log_update, log_cleanup, 7};
    frame_tick(root_task);
    frame_tick(root_task); // created once
    Task* root = &g_task_pool.slots[0];
    EXPECT_EQ(root->status, TASK_ACTIVE);
    EXPECT_EQ(root->priority, 7);
    EXPECT_EQ(g_task_pool.live_count, 1);
    // frame_tick made this root without make, so its tag is the 0 of an untouched work area.
    EXPECT_EQ(g_log, (Log{{'u', 0}, {'u', 0}}));
    shutdown_tasks(7);
    EXPECT_EQ(g_log.back(), std::make_pair('c', 0));
    g_tasks_started = false;
}

TEST(FrameTick, TheGamesRootIsTheTitleFlowAndStaysLastInTheRunList) {
    g_tasks_started = false;
    game_tick();
    Task* root = &g_task_pool.slots[0];
    // Last in the run list: the title tasks it created in its first run come before it.
    EXPECT_EQ(root->status, TASK_ACTIVE);
    EXPECT_EQ(root->next, nullptr);
    EXPECT_EQ(root->priority, PRIORITY_ROOT);
    EXPECT_EQ(root->cleanup, free_enemy_list);
    EXPECT_EQ(root->update, title_wait);
    game_shutdown();
    EXPECT_EQ(g_task_pool.live_count, 0);
    g_tasks_started = false;
}

} // namespace
