// What the game page's entry shares with the stage editor's Play mode.
#pragma once

// Handles the pending events; false once the frame loop has ended.
bool drain_events();
// One refresh of the game page: its events, then a tick when one is due.
void play_frame();
// Plain play, its records kept in the browser's storage (records_page.cpp); with
// remembered_timer the timer starts as the last visit left it. Every game starts at
// start_stage (practice; 0: a whole game), and the ghost races what the page gave it on
// race_stage (0: nothing given).
void play_keeping_records(bool remembered_timer, int start_stage, int race_stage);

// The page's test mode (test_mode.cpp): the replay `script` on a scripted clock from `clock`
// milliseconds, its frames handed to the page's test. False when the address's test cannot run;
// the test has been told why.
bool test_mode_start(const char* script, const char* clock);

// The stage the editor keeps in the page's storage, played under its shipped stage's number or as
// stage 1 (editor_play.cpp); false when there is none or the game did not start.
bool editor_play_start();

// The stages the page hands the game (page_stages.cpp), `count` of them, played as a whole
// game; a link's stage from its intro at once. False, with the plate that says why shown, when
// they cannot be played: the page then plays the game's own stages.
bool page_stages_start(int count, bool from_link);
