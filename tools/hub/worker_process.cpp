#include "worker_process.h"

#include "job_messages.h"
#include "stage_of_one.h"
#include "worker_link.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using nlohmann::json;

namespace {

// The address sanitizer reserves terabytes of address space for its shadow memory: a bound on
// the address space would end every job of the sanitizer build, which runs unbounded in memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool BOUND_ADDRESS_SPACE = false;
#else
constexpr bool BOUND_ADDRESS_SPACE = true;
#endif

void set_limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit = {soft, hard};
    setrlimit(resource, &limit);
}

// In the job's process: its limits, then the job, then its answer to the worker.
[[noreturn]] void job_process(int answer_fd, const json& request) {
    prctl(PR_SET_NAME, JOB_PROCESS_NAME);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const JobLimits limits = request_limits(request);
    // Past the soft limit SIGXCPU ends the job, and the hard one a second later if it must.
    if (limits.cpu_seconds > 0)
        set_limit(RLIMIT_CPU, (rlim_t)limits.cpu_seconds, (rlim_t)limits.cpu_seconds + 1);
    if (BOUND_ADDRESS_SPACE && limits.memory_mb > 0) {
        const rlim_t bytes = (rlim_t)limits.memory_mb << 20;
        set_limit(RLIMIT_AS, bytes, bytes);
    }
    set_limit(RLIMIT_CORE, 0, 0); // a job that dies leaves no core file behind
    const json answer = run_job(request);
    const bool sent =
        send_message(answer_fd, answer.dump(-1, ' ', false, json::error_handler_t::replace));
    _exit(sent ? 0 : 1);
}

std::string died(int signal) {
    return died_answer(signal).dump();
}

// Waits for the job's answer to begin. The hub sends nothing while a job runs, so standard input
// stirring (its end of the pipe closed) means the hub is gone: the job is ended, and so is the
// worker.
void await_answer(int answer_fd, pid_t job) {
    pollfd watch[2] = {{answer_fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (true) {
        if (poll(watch, 2, -1) < 0) continue;
        if (watch[0].revents) return;
        if (watch[1].revents) {
            kill(job, SIGKILL);
            waitpid(job, nullptr, 0);
            std::exit(0);
        }
    }
}

std::string run_in_child(const json& request) {
    int fds[2];
    if (pipe(fds) != 0) return died(0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        job_process(fds[1], request);
    }
    close(fds[1]);
    if (pid > 0) await_answer(fds[0], pid);
    std::string answer;
    const bool answered = pid > 0 && receive_message(fds[0], &answer);
    close(fds[0]);
    int status = 0;
    if (pid > 0) {
        waitpid(pid, &status, 0);
        std::error_code ec;
        std::filesystem::remove_all(stage_folder_of(pid), ec);
    }
    if (answered && WIFEXITED(status) && WEXITSTATUS(status) == 0) return answer;
    return died(pid > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

int worker_main() {
    prctl(PR_SET_NAME, WORKER_PROCESS_NAME);
    std::signal(SIGPIPE, SIG_IGN);
    if (!send_message(STDOUT_FILENO, WORKER_READY)) return 0;
    std::string text;
    while (receive_message(STDIN_FILENO, &text)) {
        const json request = json::parse(text, nullptr, false);
        if (!send_message(STDOUT_FILENO, run_in_child(request))) break;
    }
    return 0;
}
