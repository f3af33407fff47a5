// The module's side of the page's title menu (title_menu.js draws it): the set of stages the
// title chose, kept in the browser's storage for the next visit; a practice of a reached stage
// started from the title; and what the menu shows of the set in play, told to the page whenever
// the title comes or goes or the set changes.
#pragma once

// Before the records are read: the set the last visit chose becomes the game's.
void title_page_start();
// One refresh of plain play: play_frame, then the page told of the title; a practice that came
// back to the title turns into plain play again, so that PLAY starts the design's game.
void title_page_frame();
