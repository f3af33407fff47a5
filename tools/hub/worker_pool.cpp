#include "worker_pool.h"

#include "worker_link.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using nlohmann::json;

namespace {

void close_fd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

void end_worker(Worker* w) {
    close_fd(&w->to);
    close_fd(&w->from);
    if (w->pid > 0) {
        kill(w->pid, SIGKILL);
        waitpid(w->pid, nullptr, 0);
    }
    w->pid = 0;
}

// Starts the worker's process: its pipes are its standard input and output, and it holds no
// other descriptor of the hub's (a client's socket, the database), so that the hub's end of
// its pipe closing is the end of the hub for it.
bool start_worker(const std::vector<std::string>& command, Worker* w) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The hub leaves SIGTERM and SIGINT to one thread of its own; a worker takes them as
        // any process does.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close_range(3, ~0U, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    w->pid = pid > 0 ? pid : 0;
    w->to = in[1];
    w->from = out[0];
    std::string hello;
    if (pid > 0 && receive_message(w->from, &hello) && hello == WORKER_READY) return true;
    end_worker(w);
    return false;
}

} // namespace

bool pool_start(WorkerPool* pool, const std::vector<std::string>& command, int count,
                std::string* error) {
    pool->command = command;
    pool->workers.assign((size_t)count, Worker{});
    for (Worker& w : pool->workers)
        if (!start_worker(command, &w)) {
            *error = "the worker " + command[0] + " did not start";
            pool_stop(pool);
            return false;
        }
    return true;
}

JobEnd pool_run(WorkerPool* pool, const json& request, json* answer, int wait_ms) {
    Worker* w = nullptr;
    {
        std::unique_lock<std::mutex> hold(pool->lock);
        auto free_one = [&] {
            for (Worker& worker : pool->workers)
                if (!worker.busy) w = &worker;
            return w != nullptr;
        };
        if (!pool->freed.wait_for(hold, std::chrono::milliseconds(wait_ms), free_one))
            return JOB_NO_WORKER;
        w->busy = true;
    }
    std::string text;
    JobEnd end = JOB_LOST;
    if ((w->pid || start_worker(pool->command, w)) &&
        send_message(w->to, request.dump(-1, ' ', false, json::error_handler_t::replace)) &&
        receive_message(w->from, &text)) {
        *answer = json::parse(text, nullptr, false);
        end = answer->is_object() ? JOB_ANSWERED : JOB_LOST;
    }
    if (end == JOB_LOST) end_worker(w);
    {
        std::lock_guard<std::mutex> hold(pool->lock);
        w->busy = false;
    }
    pool->freed.notify_one();
    return end;
}

void pool_stop(WorkerPool* pool) {
    std::lock_guard<std::mutex> hold(pool->lock);
    // A busy worker's pipes are its caller's until the job ends: killed, it ends at once.
    for (Worker& w : pool->workers)
        if (w.busy)
            kill(w.pid, SIGKILL);
        else
            end_worker(&w);
}
