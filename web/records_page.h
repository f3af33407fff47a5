// The records in the browser: kept in the page's storage as the desktop keeps them in files, and
// shown in the panel beside the canvas with a download of each best's replay.
#pragma once

// Reads the records the page kept, and keeps the run's from now on; with remembered_timer the
// timer starts as the last visit left it (the test mode starts without it, as the simulator).
void web_records_start(bool remembered_timer);
// The records session starts again on the set of stages in play now (the title changed it), as a
// game from stage 1 or, for a practice, from start_stage; the stored records are read again.
// The ghost of a best races the replay kept beside it.
void web_records_restart(int start_stage);
// Once a frame: the timer's choice (T) kept for the next visit when it changed, and the hub's
// scripts told of a new attempt (hub_page.h).
void web_records_frame();
