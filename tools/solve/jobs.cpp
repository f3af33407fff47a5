/*
 * Forks a child for each job, keeps the read end of its pipe under its process id, and collects
 * the report once that child has ended. The child runs the job, writes a single message and exits;
 * the parent alone prints. Reports that come early wait in a table by job index until their turn.
 */
#include "jobs.h"

#include <cstdio>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Running {
    int index;
    int pipe_read;
};

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)n);
    return text;
}

// The child's first byte is 1 for ok, 0 otherwise; its line follows.
void child(int fd, const std::function<JobReport(int)>& job, int index) {
    JobReport report = job(index);
    std::string message = std::string(1, report.ok ? '\1' : '\0') + report.line;
    ssize_t written = write(fd, message.data(), message.size());
    // _exit skips the exit handlers and the flush of the stdio buffers, both inherited from the
    // parent.
    _exit(written == (ssize_t)message.size() ? 0 : 1);
}

} // namespace

bool run_jobs(int count, int jobs, const std::function<JobReport(int)>& job,
              const std::vector<int>& start_order) {
    std::fflush(stdout);
    // A start_order that is given must hold each index from 0 to count - 1 once: an index left out
    // would never be done, and the loop below would not end.
    auto index_of = [&](int n) { return start_order.empty() ? n : start_order[(size_t)n]; };
    std::vector<JobReport> reports((size_t)count);
    std::vector<bool> done((size_t)count, false);
    std::map<pid_t, Running> running;
    int next = 0, printed = 0;
    bool all_ok = true;
    while (printed < count) {
        while (next < count && (int)running.size() < jobs) {
            const int index = index_of(next++);
            int fds[2];
            if (pipe(fds) != 0) {
                reports[(size_t)index] = {"cannot make a pipe for a job", false};
                done[(size_t)index] = true;
                continue;
            }
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                child(fds[1], job, index);
            }
            // Closed before the next fork, so that the child alone holds the write end and
            // read_all meets the end of the data.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                reports[(size_t)index] = {"cannot start a process for a job", false};
                done[(size_t)index] = true;
                continue;
            }
            running[pid] = {index, fds[0]};
        }
        if (!running.empty()) {
            int status = 0;
            pid_t pid = waitpid(-1, &status, 0);
            auto it = running.find(pid);
            if (it != running.end()) {
                std::string message = read_all(it->second.pipe_read);
                close(it->second.pipe_read);
                JobReport& r = reports[(size_t)it->second.index];
                // A child that died before its write leaves nothing, not even the ok byte.
                if (message.empty())
                    r = {"the job's process ended without a report", false};
                else
                    r = {message.substr(1), message[0] == '\1'};
                done[(size_t)it->second.index] = true;
                running.erase(it);
            }
        }
        // With jobs 0 and 2 done this prints 0 and stops; 2 is held until 1 is done.
        for (; printed < count && done[(size_t)printed]; ++printed) {
            std::printf("%s\n", reports[(size_t)printed].line.c_str());
            std::fflush(stdout);
            all_ok = all_ok && reports[(size_t)printed].ok;
        }
    }
    return all_ok;
}
