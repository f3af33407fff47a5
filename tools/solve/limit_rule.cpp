/*
 * Turns a stage's limit and its runs into a verdict and the text that explains it. judge_limit
 * calls one judge for each kind of run it was given; each appends what it measured to the same
 * text and returns whether its rule holds. Runs are counted in ticks, and seconds_of converts them
 * for comparison with the limit.
 */
#include "limit_rule.h"

#include "run/tick_clock.h"

#include <algorithm>
#include <cstdio>

namespace {

double seconds_of(uint64_t ticks) {
    return (double)ticks * TICK_SECONDS;
}

std::string format(const char* pattern, double a, double b, double c) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

bool judge_human(const StageRuns& s, std::string* text) {
    const int given = (int)s.human.size();
    if (given < BAR_SEEDS) {
        *text += "; human-paced: " + std::to_string(given) + " runs given, " +
                 std::to_string(BAR_SEEDS) + " wanted";
        return false;
    }
    // The share is compared in whole numbers: of 10 runs 8 are enough (8 * 5 >= 4 * 10), 7 are
    // not.
    int cleared = 0;
    for (const HumanResult& r : s.human)
        cleared += r.cleared ? 1 : 0;
    *text +=
        "; human-paced: " + std::to_string(cleared) + " of " + std::to_string(given) + " cleared";
    // At least BAR_CLEARS in every BAR_SEEDS.
    bool ok = cleared * BAR_SEEDS >= BAR_CLEARS * given;
    if (!ok) *text += " (" + std::to_string(BAR_CLEARS) + " wanted)";
    const uint64_t median = median_clear(s.human);
    // Leaves before the division below, which a median of 0 would break.
    if (!median) {
        *text += ", the median run did not clear";
        return false;
    }
    const double room = (double)s.limit / seconds_of(median);
    *text += format(", median %.1f s, the limit %.2f times it (%.1f wanted)", seconds_of(median),
                    room, human_room_wanted(s.stage));
    // On stage 6 a median of 40 s needs a limit of at least 100 s.
    return ok && (double)s.limit >= human_room_wanted(s.stage) * seconds_of(median);
}

bool judge_solver(const StageRuns& s, std::string* text) {
    const double played = seconds_of(s.solver_ticks);
    *text += format("; solver: %.1f s, the limit %.2f times it (%.1f wanted)", played,
                    (double)s.limit / played, SOLVER_ROOM_WANTED);
    return (double)s.limit >= SOLVER_ROOM_WANTED * played;
}

} // namespace

uint64_t median_clear(const std::vector<HumanResult>& runs) {
    std::vector<uint64_t> ticks;
    for (const HumanResult& r : runs)
        ticks.push_back(r.cleared ? r.ticks : UINT64_MAX);
    std::sort(ticks.begin(), ticks.end());
    // An even number of runs takes the slower of the two middle ones: index 3 of 6.
    uint64_t middle = ticks[ticks.size() / 2];
    return middle == UINT64_MAX ? 0 : middle;
}

double human_room_wanted(int stage) {
    return stage <= TEACHING_STAGES ? 3.0 : 2.5;
}

Verdict judge_limit(const StageRuns& s) {
    char head[64];
    std::snprintf(head, sizeof head, "stage %02d: limit %d s", s.stage, s.limit);
    std::string text = head;
    if (!s.solver_ticks && s.human.empty()) return {false, text + "; no runs to judge it by"};
    bool ok = true;
    if (s.solver_ticks) ok = judge_solver(s, &text) && ok;
    // The judge comes before ok in the &&, so its figures reach the text even when the solver's
    // rule has failed.
    if (!s.human.empty()) ok = judge_human(s, &text) && ok;
    return {ok, text + (ok ? ": meets the bar" : ": FAILS the bar")};
}
