// Stages solved side by side: each in a process of its own (fork), at most J at a time, each
// starting from program start. Their reports come back through pipes.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct JobReport {
    std::string line;
    bool ok;
};

// Runs job(0) to job(count - 1), each in a child process, started in the order given (by index
// when none is), and prints each report's line on standard output in the order of the jobs, as
// soon as the ones before it are printed. True when every job reported ok.
bool run_jobs(int count, int jobs, const std::function<JobReport(int)>& job,
              const std::vector<int>& start_order = {});
