// The hub's fixed pool of workers (worker_process.h): each job goes to a free worker, and a
// worker that is lost (killed, or its pipe broken) is started again for the next job, the job
// it held reported lost so that the caller can hand it on.
#pragma once

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

struct Worker {
    pid_t pid = 0; // 0: not running; started again when next taken
    int to = -1;   // the worker's standard input
    int from = -1; // and output
    bool busy = false;
};

struct WorkerPool {
    std::vector<std::string> command; // this program with the option that makes it a worker
    std::vector<Worker> workers;
    std::mutex lock;
    std::condition_variable freed;
};

// How a job went: answered (perhaps that its process died: answer_signal), lost with its worker,
// or never begun because no worker came free in time.
enum JobEnd : int { JOB_ANSWERED, JOB_LOST, JOB_NO_WORKER };

// Starts `count` workers running `command`; false with the reason when the first cannot start.
bool pool_start(WorkerPool* pool, const std::vector<std::string>& command, int count,
                std::string* error);

// Runs the job on the first worker free within wait_ms.
JobEnd pool_run(WorkerPool* pool, const nlohmann::json& request, nlohmann::json* answer,
                int wait_ms);

// Ends every worker (and with it its job).
void pool_stop(WorkerPool* pool);
