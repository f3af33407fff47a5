// skyframe-bench-sim [TICKS]: ticks per second of headless runs, with drawing (as with --frame)
// and without (the simulator's own runs without frames), one process a run (the game's state
// lives in static storage and a run starts from program start).
// The crowded stage fills the screen with tiles and sixteen moving, firing turrets; the
// balloon rests on the floor in a pocket of its own while Up turns its frame, and a time over
// is continued at once, so nearly every tick is a tick of play.
#include "headless_host.h"
#include "sim_run.h"

#include "game/stage.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 30, HEIGHT = 12;

// On a busy machine the wall clock measures the other processes too.
double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

std::string crowded_stage() {
    std::string text =
        "stat 999," + std::to_string(WIDTH) + "," + std::to_string(HEIGHT) + "\ncsdt\n";
    for (int row = 0; row < HEIGHT; ++row) {
        for (int column = 0; column < WIDTH; ++column) {
            bool ring = row == 0 || row == HEIGHT - 1 || column == 0 || column == WIDTH - 1;
            int tile = ring                       ? 1
                       : column == 1 && row == 10 ? 3 // the start, on the floor
                       : column == 2              ? 1 // the pocket's wall
                       : row <= 4                 ? ((row + column) % 3 == 0 ? 2 : 1)
                       : row == 5 && column == 12 ? 4
                       : row == 6 && column == 13 ? 5
                                                  : 0;
            text += std::to_string(tile) + ",";
        }
        text += "\n";
    }
    // Sixteen turrets in rows 5 to 10, shuttling left and right and firing to the right
    // through each other into the far wall.
    text += "enec 16,\n";
    for (int i = 0; i < 16; ++i) {
        int x = (4 + i % 4 * 2) * 48, y = (5 + i / 4 * 3 / 2) * 48;
        text += "enem 15," + std::to_string(x) + "," + std::to_string(y) + ",48,48,3,2,2\n";
        text += "MOVE 1,0,24\nMOVE -1,0,24\nREPE 0,0,-1\n";
        text += "SHOT 6,0," + std::to_string(5 + i) + "\nREPE 0,0,40\n";
    }
    return text + "exit\n";
}

// With a frame path the run draws every tick and saves the last frame there.
void run_case(const char* name, const fs::path& data, int stage, uint64_t ticks,
              const std::string& keys, const std::string& trace, const std::string& frame) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        SimOptions o;
        o.data_dir = data.string();
        o.input = keys;
        o.ticks_given = true;
        o.ticks = ticks;
        o.start_stage = stage;
        o.trace = trace;
        o.frame = frame;
        auto start = std::chrono::steady_clock::now();
        double cpu_start = cpu_seconds();
        int code = sim_run(o, "skyframe-bench-sim", g_headless_host);
        double cpu = cpu_seconds() - cpu_start;
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-44s %8.0f ticks per CPU second, %6.2f us a tick (%llu ticks, %.2f s CPU, "
                    "%.2f s wall)\n",
                    name, (double)ticks / cpu, cpu * 1e6 / (double)ticks, (unsigned long long)ticks,
                    cpu, wall);
        std::fflush(stdout);
        _exit(code == SIM_EXIT_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%s: the run failed\n", name);
}

} // namespace

int main(int argc, char** argv) {
    uint64_t ticks = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    char name[] = "/tmp/skyframe-bench-sim-XXXXXX";
    if (!mkdtemp(name)) return 1;
    const fs::path work = name, shipped = SKYFRAME_BENCH_DATA;
    fs::create_directories(work / "data" / "stage");
    fs::create_directory_symlink(shipped / "bmp", work / "data" / "bmp");
    fs::create_directory_symlink(shipped / "sound", work / "data" / "sound");
    std::ofstream(work / "data" / "stage" / "stage01.std") << crowded_stage();
    const std::string keys = (work / "keys").string();
    std::ofstream(keys) << "2 S\n100000000 U\n";

    const std::string frame = (work / "last.png").string();
    run_case("crowded stage, drawn", work / "data", 1, ticks, keys, "", frame);
    run_case("crowded stage, not drawn", work / "data", 1, ticks, keys, "", "");
    run_case("crowded stage, drawn, trace to /dev/null", work / "data", 1, ticks, keys, "/dev/null",
             frame);
    for (int stage = 1; stage <= MAX_STAGES; ++stage) {
        const std::string file = stage_file_name(stage);
        if (!fs::exists(shipped / "stage" / file)) continue;
        for (bool drawn : {true, false}) {
            std::string label = "shipped " + file + (drawn ? ", drawn" : ", not drawn");
            run_case(label.c_str(), shipped, stage, ticks, keys, "", drawn ? frame : "");
        }
    }
    fs::remove_all(work);
    return 0;
}
