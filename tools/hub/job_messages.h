// The jobs a worker runs, as the messages that carry them: the request the hub sends and the
// answer the job's process gives.
#pragma once

#include "run_check.h"
#include "stage_proving.h"

#include <nlohmann/json.hpp>

// The limits a job's process runs under.
struct JobLimits {
    int cpu_seconds = 10;
    int memory_mb = 2048;
};

nlohmann::json run_request(const RunCheck& run, const JobLimits& limits);
nlohmann::json prove_request(const std::string& text, const ProvingBudget& budget,
                             const JobLimits& limits);
JobLimits request_limits(const nlohmann::json& request);

// The job a request names, run in this process; its answer.
nlohmann::json run_job(const nlohmann::json& request);

RunMeasure run_answer(const nlohmann::json& answer);
StageProven prove_answer(const nlohmann::json& answer);

// The answer a worker gives for a job whose process did not finish it: killed by the signal.
nlohmann::json died_answer(int signal);
// The signal of a job that did not finish, or 0.
int answer_signal(const nlohmann::json& answer);
