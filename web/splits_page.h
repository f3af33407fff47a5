// The records panel's splits: the best game's split at each stage's goal (where the game stood
// then) beside the stage's best, as the records keep them. The
// clears' splits are the timer's, drawn over the page's picture as over the desktop's.
#pragma once

// The panel's part for the set in play, from the records as they stand.
void splits_show_records();
