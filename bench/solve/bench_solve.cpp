// skyframe-bench-solve [--data DIR] [--stage N]... [--seconds S]: for each stage (default: every
// stage file of the data folder), in a process of its own from program start: the size of a
// snapshot at the start of play and what saving and restoring one costs, ticks per second of
// play with random keys with drawing and without, and the search's states per second (with
// its budget of S seconds, 20 by default). Times are processor time of the process.
#include "jobs.h"
#include "play.h"
#include "search.h"

#include "game/snapshot.h"
#include "run/tick_clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double PLAY_SECONDS = 2.0;
constexpr int SNAPSHOT_ROUNDS = 100000;

double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Ticks of play per second with keys drawn at random for each three ticks; a burst or a goal
// starts again from the start of play.
double ticks_per_second(const std::vector<uint8_t>& start, uint32_t clock) {
    static const uint8_t keys[] = {0,
                                   KEY_BIT_UP,
                                   KEY_BIT_DOWN,
                                   KEY_BIT_SPACE,
                                   KEY_BIT_UP | KEY_BIT_SPACE,
                                   KEY_BIT_DOWN | KEY_BIT_SPACE};
    uint32_t random = 12345, tick = 0;
    uint64_t ticks = 0;
    snapshot_restore(start.data());
    const double began = cpu_seconds();
    double now = began;
    uint8_t k = 0;
    while (now - began < PLAY_SECONDS) {
        for (int i = 0; i < 300; ++i, ++ticks) {
            if (tick % 3 == 0) {
                random = random * 1103515245u + 12345u;
                k = keys[(random >> 16) % 6];
            }
            play_try_tick(clock + ++tick * TICK_MS, k);
            if (play_result() != PLAY_ON) {
                snapshot_restore(start.data());
                tick = 0;
            }
        }
        now = cpu_seconds();
    }
    return (double)ticks / (now - began);
}

JobReport bench_stage(int stage, double seconds) {
    char name[16];
    std::snprintf(name, sizeof name, "stage %02d", stage);
    Play play;
    if (!play_open() || !play_to_stage(&play, stage))
        return {std::string(name) + ": the stage did not start", false};
    const std::vector<uint8_t> start = play_save();

    double began = cpu_seconds();
    std::vector<uint8_t> bytes(start.size());
    for (int i = 0; i < SNAPSHOT_ROUNDS; ++i)
        snapshot_save(bytes.data());
    const double save_us = (cpu_seconds() - began) / SNAPSHOT_ROUNDS * 1e6;
    began = cpu_seconds();
    for (int i = 0; i < SNAPSHOT_ROUNDS; ++i)
        snapshot_restore(start.data());
    const double restore_us = (cpu_seconds() - began) / SNAPSHOT_ROUNDS * 1e6;

    const double drawn = ticks_per_second(start, play.clock.clock);
    play_stop_drawing();
    const double bare = ticks_per_second(start, play.clock.clock);

    snapshot_restore(start.data());
    SearchSettings settings;
    settings.seconds = seconds;
    began = cpu_seconds();
    SearchOutcome found = search_goal(play.clock.clock, settings);
    const double searched = cpu_seconds() - began;

    char line[512];
    std::snprintf(line, sizeof line,
                  "%s: snapshot %zu bytes, save %.2f us, restore %.2f us; play %.0f ticks/s drawn, "
                  "%.0f ticks/s not drawn; search %.0f states/s (%llu states in %.1f s, %s)",
                  name, start.size(), save_us, restore_us, drawn, bare,
                  (double)found.states / searched, (unsigned long long)found.states, searched,
                  found.found ? "goal found" : found.why.c_str());
    return {line, true};
}

} // namespace

int main(int argc, char** argv) {
    std::string data = SKYFRAME_BENCH_DATA;
    std::vector<int> stages;
    double seconds = 20.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0)
            data = argv[i + 1];
        else if (std::strcmp(argv[i], "--stage") == 0)
            stages.push_back(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }
    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "skyframe-bench-solve: cannot enter %s\n", data.c_str());
        return 2;
    }
    if (stages.empty()) {
        for (int s = 1; s <= 15; ++s) {
            char path[32];
            std::snprintf(path, sizeof path, "stage/stage%02d.std", s);
            if (fs::exists(path)) stages.push_back(s);
        }
    }
    if (stages.empty()) {
        std::fprintf(
            stderr,
            "skyframe-bench-solve: no stage files in %s/stage; name a data folder with --data\n",
            data.c_str());
        return 2;
    }
    return run_jobs((int)stages.size(), 1,
                    [&](int i) { return bench_stage(stages[(size_t)i], seconds); })
               ? 0
               : 1;
}
