// skyframe-bench-game-speed [TICKS]
// The game's own frame loop (shell_run) on the SDL backend, on the title of the shipped stages,
// once at each game speed for TICKS ticks (100 by default): the real time between the starts
// of two ticks, against what the speed means (TICK_MS * 100 / speed), as the mean, the median,
// the 95th percentile and the longest, and the processor share. Run it with a display (Xvfb
// will do) or SDL_VIDEODRIVER=dummy; the sound may be SDL_AUDIODRIVER=dummy.
#include "platform/platform.h"
#include "records/records_session.h"
#include "run/stage_pack.h"
#include "run/tick_clock.h"
#include "shell/game_speed.h"
#include "shell/shell.h"
#include "shell/stage_choice.h"
#include "tasks/tasks.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int SPEEDS = sizeof GAME_SPEEDS / sizeof GAME_SPEEDS[0];
// Each tick's real start, by speed, and how many ticks each speed runs.
std::vector<Clock::time_point> g_starts[SPEEDS];
size_t g_ticks;
int g_speed_at;
double g_cpu[SPEEDS], g_wall[SPEEDS];
double g_cpu_from;
Clock::time_point g_wall_from;

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 +
           (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec * 1e-6;
}

// Each tick's real start. A speed has its ticks and one more, for the last period; the next
// speed starts on that tick, as S while paused would set it, and after the last the window
// closes.
bool note_start(TickInput*) {
    std::vector<Clock::time_point>& starts = g_starts[g_speed_at];
    starts.push_back(Clock::now());
    if (starts.size() <= g_ticks) return true;
    g_cpu[g_speed_at] = cpu_seconds() - g_cpu_from;
    g_wall[g_speed_at] = std::chrono::duration<double>(starts.back() - g_wall_from).count();
    g_cpu_from = cpu_seconds();
    g_wall_from = starts.back();
    if (++g_speed_at == SPEEDS) {
        platform_post_close();
        g_speed_at = SPEEDS - 1;
        return true;
    }
    shell_set_speed(GAME_SPEEDS[g_speed_at]);
    g_starts[g_speed_at].push_back(Clock::now());
    return true;
}
} // namespace

int main(int argc, char** argv) {
    g_ticks = argc > 1 ? (size_t)std::atoi(argv[1]) : 100;
    if (g_ticks < 2) {
        std::fprintf(stderr, "usage: skyframe-bench-game-speed [TICKS of at least 2]\n");
        return 2;
    }
    std::filesystem::current_path(SKYFRAME_DATA_DIR);
    std::string error;
    if (!use_shipped_set(SET_CLASSIC, &error)) {
        std::fprintf(stderr, "skyframe-bench-game-speed: %s\n", error.c_str());
        return 1;
    }
    PlatformPreferences preferences;
    preferences.full_screen = false;
    preferences.speed = GAME_SPEEDS[0];
    platform_set_preferences(preferences);
    records_session_start("", "", 0, false);
    stage_choice_start("", "", false);
    ShellTickHooks hooks{};
    hooks.input = note_start;
    shell_set_tick_hooks(hooks);
    g_cpu_from = cpu_seconds();
    g_wall_from = Clock::now();
    if (shell_run() != SHELL_CLOSED) return 1;
    std::printf("%-6s %9s %9s %9s %9s %9s %6s\n", "speed", "expected", "mean", "median", "p95",
                "longest", "cpu");
    for (int i = 0; i < SPEEDS; ++i) {
        const std::vector<Clock::time_point>& starts = g_starts[i];
        std::vector<double> periods;
        for (size_t t = 1; t < starts.size(); ++t)
            periods.push_back(
                std::chrono::duration<double, std::milli>(starts[t] - starts[t - 1]).count());
        std::sort(periods.begin(), periods.end());
        double sum = 0;
        for (double p : periods)
            sum += p;
        const double expected = (double)TICK_MS * (double)FULL_SPEED / (double)GAME_SPEEDS[i];
        std::printf("%3d %%  %7.2fms %7.2fms %7.2fms %7.2fms %7.2fms %5.1f%%\n", GAME_SPEEDS[i],
                    expected, sum / (double)periods.size(), periods[periods.size() / 2],
                    periods[periods.size() * 95 / 100], periods.back(),
                    100.0 * g_cpu[i] / g_wall[i]);
    }
    return 0;
}
