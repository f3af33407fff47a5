#include "progress.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr double TERMINAL_EVERY = 0.25; // seconds between rewrites of the line
constexpr double LOG_EVERY = 10.0;      // seconds between plain lines

// One search at a time in each process (stages side by side run in processes of their own).
struct Meter {
    std::string label;
    Clock::time_point began;
    bool terminal; // standard error is a terminal
    double next;   // seconds at which the next line is due
    bool shown;    // a line stands on the terminal, to be wiped
};
Meter g_meter;
} // namespace

std::string progress_line(const std::string& label, const SearchProgress& p) {
    char text[200];
    const double rate = p.seconds > 0.0 ? (double)p.states / p.seconds : 0.0;
    char best[48] = "no clear yet";
    if (p.best_tick) std::snprintf(best, sizeof best, "best clear on tick %u", p.best_tick);
    std::snprintf(text, sizeof text, "%s: %llu states searched, %.0f states/s, %s, %.1f s",
                  label.c_str(), (unsigned long long)p.states, rate, best, p.seconds);
    return text;
}

void progress_start(const std::string& label) {
    const bool terminal = isatty(STDERR_FILENO) == 1;
    g_meter = {label, Clock::now(), terminal, terminal ? TERMINAL_EVERY : LOG_EVERY, false};
}

void progress_show(uint64_t states, uint32_t best_tick) {
    Meter& m = g_meter;
    const double seconds = std::chrono::duration<double>(Clock::now() - m.began).count();
    if (seconds < m.next) return;
    m.next = seconds + (m.terminal ? TERMINAL_EVERY : LOG_EVERY);
    const std::string line = progress_line(m.label, {states, seconds, best_tick});
    if (m.terminal)
        std::fprintf(stderr, "\r\033[K%s", line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    m.shown = m.terminal;
}

void progress_end() {
    if (!g_meter.shown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    g_meter.shown = false;
}
