// Splits in the page: at each stage clear, the stage's time against its best and, in a game from
// stage 1, the game's time so far against the same clear of the best game, with the sum of the
// best stages; the best game's clears are kept in the browser's storage beside the records, a
// list for each set of stages.
#pragma once

#include "records/records_store.h"

#include <vector>

// After the records kept what a tick set (their stored copy merged in): the clears among the
// results go to the page's timer, and a best game's clears are kept.
void splits_kept(const std::vector<KeepResult>& results);
// The records panel's part: the best game's clear of each stage and the sum of best.
void splits_show_records();
// Once a frame: the clear's splits go from the timer when the next attempt plays or the title
// is back.
void splits_frame();
