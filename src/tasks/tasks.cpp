/*
 * Runs tasks from a fixed pool, linked in a list ordered by priority. frame_tick creates the root
 * task on its first call; each tick then runs the active tasks in list order and frees the dead
 * ones. Killing only marks a task, so its slot and links stay valid until the sweep.
 */
#include "tasks/tasks.h"

#include <cstring>

TaskPool g_task_pool;
bool g_tasks_started;

void task_pool_reset() {
    g_task_pool.live_count = 0;
    g_task_pool.head = nullptr;
    for (Task& t : g_task_pool.slots) {
        t.status = TASK_FREE;
        t.update = nullptr;
        t.cleanup = nullptr;
        t.prev = nullptr;
        t.next = nullptr;
    }
}

// Returns null when no slot is free; a dead task's slot counts as taken until the sweep. A task
// created by a running update still runs in that tick if its priority is equal to or above the
// running task's; otherwise it waits for the next.
Task* task_create(TaskFn update, TaskFn cleanup, int32_t priority) {
    Task* task = nullptr;
    for (Task& t : g_task_pool.slots) {
        if (t.status == TASK_FREE) {
            task = &t;
            break;
        }
    }
    if (!task) return nullptr;

    g_task_pool.live_count += 1;
    task->update = update;
    task->status = TASK_ACTIVE;
    task->cleanup = cleanup;
    task->priority = priority;

    // After every task of equal or lower priority, so equal priorities keep creation order.
    Task* after = nullptr;
    Task* before = g_task_pool.head;
    // With priorities 1, 2, 2, 3 in the list, a new 2 passes both 2s and lands before the 3.
    while (before && before->priority <= priority) {
        after = before;
        before = before->next;
    }
    task->prev = after;
    task->next = before;
    if (after)
        after->next = task;
    else
        g_task_pool.head = task;
    if (before) before->prev = task;

    std::memset(task->work, 0, sizeof task->work);
    return task;
}

void task_kill(Task* task) {
    if (task->cleanup) {
        TaskFn cleanup = task->cleanup;
        cleanup(task);
        // Cleared so that a second kill of the same task does not run the cleanup again.
        task->cleanup = nullptr;
    }
    task->status = TASK_DEAD;
}

void task_kill_all_but_root(int32_t root_priority) {
    for (Task* t = g_task_pool.head; t; t = t->next)
        if (t->status == TASK_ACTIVE && t->priority != root_priority) task_kill(t);
}

void task_kill_priority(int32_t priority) {
    for (Task* t = g_task_pool.head; t; t = t->next)
        if (t->status == TASK_ACTIVE && t->priority == priority) task_kill(t);
}

void task_clear_work(Task* task) {
    std::memset(task->work, 0, sizeof task->work);
}

void task_run_tick() {
    // Run pass: next is read only after the call, since the update may create or kill tasks.
    for (Task* t = g_task_pool.head; t; t = t->next)
        if (t->status == TASK_ACTIVE) t->update(t);

    // Sweep: an unlinked task keeps its own links, so the walk goes on from its successor.
    for (Task* t = g_task_pool.head; t; t = t->next) {
        if (t->status != TASK_DEAD) continue;
        g_task_pool.live_count -= 1;
        t->status = TASK_FREE;
        if (g_task_pool.live_count == 0) {
            g_task_pool.head = nullptr;
            return;
        }
        if (t->prev)
            t->prev->next = t->next;
        else
            g_task_pool.head = t->next;
        if (t->next) t->next->prev = t->prev;
    }
}

void frame_tick(const RootTask& root) {
    if (!g_tasks_started) {
        g_tasks_started = true;
        task_pool_reset();
        task_create(root.update, root.cleanup, root.priority);
    }
    task_run_tick();
}

// The root goes last, so the other tasks' cleanups run before its own; the closing tick sweeps the
// slots marked dead.
void shutdown_tasks(int32_t root_priority) {
    task_kill_all_but_root(root_priority);
    task_kill_priority(root_priority);
    task_run_tick();
}

void idle(Task*) {}
