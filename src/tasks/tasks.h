// The task pool: 512 fixed slots linked into one run list in ascending priority. Each tick runs
// every active task's update function, then sweeps out the tasks killed during the tick.
#pragma once

#include <cstdint>

struct Task;
using TaskFn = void (*)(Task*);

enum TaskStatus : int32_t { TASK_ACTIVE = 0, TASK_FREE = 1, TASK_DEAD = 2 };

constexpr int TASK_SLOTS = 512;
constexpr int TASK_WORK_BYTES = 512;

struct Task {
    TaskStatus status;
    int32_t priority;
    Task* prev;
    Task* next;
    Task* owner; // set by the creator; the pool never touches it
    alignas(8) unsigned char work[TASK_WORK_BYTES];
    TaskFn update;
    TaskFn cleanup; // may be null
};

// The root task as the game describes it to the pool: the first frame_tick creates it, it alone
// has its priority, task_kill_all_but_root spares it and shutdown_tasks kills it last.
struct RootTask {
    TaskFn update;
    TaskFn cleanup;
    int32_t priority;
};

struct TaskPool {
    Task slots[TASK_SLOTS];
    int32_t live_count;
    Task* head;
};

extern TaskPool g_task_pool;
// False until the first frame_tick has reset the pool and created the root task.
extern bool g_tasks_started;

void task_pool_reset();
Task* task_create(TaskFn update, TaskFn cleanup, int32_t priority);
void task_kill(Task* task);
void task_kill_all_but_root(int32_t root_priority);
void task_kill_priority(int32_t priority);
void task_clear_work(Task* task);
void task_run_tick();
void frame_tick(const RootTask& root);
void shutdown_tasks(int32_t root_priority);

// The update function that does nothing: the task stays listed and keeps its slot.
void idle(Task* task);

// The record a task keeps at the start of its work area.
template <class Record> Record* record_of(Task* task) {
    static_assert(sizeof(Record) <= TASK_WORK_BYTES, "record must fit in a work area");
    static_assert(alignof(Record) <= 8, "record must fit the work area's alignment");
    return reinterpret_cast<Record*>(task->work);
}
