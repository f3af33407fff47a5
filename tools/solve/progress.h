// A search's progress on standard error while it works: on a terminal one line rewritten in
// place a few times a second and wiped at the end, otherwise a plain line every ten seconds
// (a log stays short, and a quick search prints nothing).
#pragma once

#include <cstdint>
#include <string>

struct SearchProgress {
    uint64_t states;    // searched so far
    double seconds;     // since the search began
    uint32_t best_tick; // the soonest clear found so far (tick of play), 0 for none yet
};

// "stage 03: 120000 states searched, 24000 states/s, best clear on tick 412, 5.0 s"
std::string progress_line(const std::string& label, const SearchProgress& progress);

// A search begins; what progress_show is told from now on is shown under the label.
void progress_start(const std::string& label);
// The search's progress call (SearchSettings::progress): shows the line when one is due.
void progress_show(uint64_t states, uint32_t best_tick);
// The search is over: wipes the line a terminal still shows.
void progress_end();
