// The race in the page: the ghost's mode and the keys shown as the page's settings keep them
// (ghost.js), and the replay the page was opened to race ("Race this", a link's ghost, the
// editor's proof).
#pragma once

// At the start of play: the ghost and the keys shown as the page has them, and the replay the
// page asks to race on stage `stage` (the stage the page starts at; 0 for a whole game, where
// nothing is given).
void web_race_start(int stage);
// For the page's tests: where the ghost is drawn after tick `tick` of a test run (0: in play).
void web_race_note(int tick);
// Once a frame: a change of the ghost's mode (G) or of the keys shown (I) told to the page,
// which keeps it for the next visit.
void web_race_frame();
