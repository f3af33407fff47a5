// The splits a stage's clear shows on the timer's panel: the stage's time, against the stage's
// best and against the same split of the best game, the sum of the bests with it, and the medal
// it holds. Worked out from the records as they stood before the clear was kept.
#pragma once

#include "records/record_keeper.h"
#include "records/records.h"
#include "run/medal_table.h"

#include <cstdint>
#include <string>

struct SplitFigures {
    uint32_t ticks = 0; // the stage's time, ticks of play
    // Against the stage's best before this clear, in ticks (below 0: ahead); none before a best.
    bool against_best = false;
    int64_t best_diff = 0;
    // Against the best game: in a game, where it stands at this goal against where the best
    // game stood at the same goal; in practice, the stage's time against the best game's time
    // of play on that stage. None while the best game has no splits.
    bool against_game = false;
    int64_t game_diff = 0;
    uint32_t sum_of_best = 0; // with this clear counted; 0 until every stage has a best
    Medal medal = MEDAL_NONE; // of this clear's time
};

// The figures of a KEPT_STAGE clear (its splits say where a game stood) on a set of `stages`
// stages whose records are *set (null: none yet).
SplitFigures split_figures(const StageSetRecords* set, const MedalTable& medals,
                           const KeptRun& clear, int stages);

// "-0.85", "+1.20": a difference of ticks as the panel shows it, minutes once they are there.
std::string diff_text(int64_t ticks);
