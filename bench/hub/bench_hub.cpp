// skyframe-bench-hub [--data DIR] [--rounds N]: what one core of a hub gets through, each job
// as the hub runs it (a worker process, a fresh child of it for every job, the messages between
// them): runs verified a second, of a stage (the committed proof of stage 1, and of stage 15)
// and of the whole game (its committed proof), and proofs a minute of shipped stages, each the
// solver's search, the five human-paced runs and their input windows. One worker: the figures
// are per core. Times are wall-clock times of the hub's side, on an otherwise idle machine.
#include "job_messages.h"
#include "worker_pool.h"
#include "worker_process.h"

#include "platform/whole_file.h"
#include "run/data_dir.h"
#include "run/key_script.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

double seconds_since(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

std::string file_text(const std::string& path) {
    std::string text, error;
    if (read_whole_file(path.c_str(), &text, &error, KEY_FILE_MAX_BYTES) != WHOLE_FILE_OK) {
        std::fprintf(stderr, "skyframe-bench-hub: %s %s\n", path.c_str(), error.c_str());
        std::exit(2);
    }
    return text;
}

// Runs the job `rounds` times on the pool; the seconds each took, or -1 when one failed.
double each(WorkerPool* pool, const nlohmann::json& request, int rounds, bool proof) {
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        nlohmann::json answer;
        if (pool_run(pool, request, &answer, 1000) != JOB_ANSWERED) return -1;
        const bool ok = proof ? prove_answer(answer).proven : run_answer(answer).accepted;
        if (!ok) return -1;
    }
    return seconds_since(began) / rounds;
}

void runs(WorkerPool* pool, const char* what, const char* stage, const std::string& keys,
          int rounds) {
    RunCheck check;
    parse_stage_ref(stage, &check.stage);
    check.keys = keys;
    const double s = each(pool, run_request(check, JobLimits{}), rounds, false);
    if (s < 0)
        std::printf("%s: the run was not verified\n", what);
    else
        std::printf("%s: %.1f runs verified a second on one core (%.2f ms each)\n", what, 1 / s,
                    s * 1000);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--worker") == 0) return worker_main();
    std::string data = SKYFRAME_BENCH_DATA;
    int rounds = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) data = argv[i + 1];
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    }
    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "skyframe-bench-hub: cannot enter %s\n", data.c_str());
        return 2;
    }
    WorkerPool pool;
    std::string error;
    if (!pool_start(&pool, {executable_path(argv[0]), "--worker"}, 1, &error)) {
        std::fprintf(stderr, "skyframe-bench-hub: %s\n", error.c_str());
        return 1;
    }
    runs(&pool, "stage 01 (133 ticks of play)", "shipped:01", file_text("replays/stage01.keys"),
         rounds);
    runs(&pool, "stage 15 (581 ticks of play)", "shipped:15", file_text("replays/stage15.keys"),
         rounds);
    runs(&pool, "the whole game (10021 ticks)", "game", file_text("replays/full-game.keys"),
         rounds / 10 + 1);
    double total = 0;
    int proven = 0;
    for (int stage : {1, 5, 10, 15}) {
        char path[32];
        std::snprintf(path, sizeof path, "stage/stage%02d.std", stage);
        JobLimits limits;
        limits.cpu_seconds = 600;
        const double s =
            each(&pool, prove_request(file_text(path), ProvingBudget{}, limits), 1, true);
        std::printf("stage %02d proven in %.2f s\n", stage, s);
        if (s > 0) {
            total += s;
            ++proven;
        }
    }
    if (proven) std::printf("%.1f proofs a minute on one core\n", 60.0 * proven / total);
    pool_stop(&pool);
    return 0;
}
