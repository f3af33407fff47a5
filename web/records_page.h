// The records in the browser: kept in the page's storage as the desktop keeps them in files, and
// shown in the panel beside the canvas with a download of each best's replay.
#pragma once

// Reads the records the page kept, and keeps the run's from now on, its games started at
// start_stage (practice; 0: whole games); with remembered_timer the timer starts as the last
// visit left it (the test mode starts without it, as the simulator). The ghost of a best races
// the replay kept beside it.
void web_records_start(bool remembered_timer, int start_stage);
// Once a frame: the timer's choice (T) kept for the next visit when it changed, and the hub's
// scripts told of a new attempt (hub_page.h).
void web_records_frame();
