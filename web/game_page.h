// What the game page's entry shares with the stage editor's Play mode.
#pragma once

// Handles the pending events; false once the frame loop has ended.
bool drain_events();

// The stage the editor keeps in the page's storage, played under its shipped stage's number or as
// stage 1 (editor_play.cpp); false when there is none or the game did not start.
bool editor_play_start();
