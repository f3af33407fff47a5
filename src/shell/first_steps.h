// The first steps, taught in the game: on a first start (no stage ever cleared) three short
// lines over the first stage's READY and its first seconds of play, in the words of the
// controls the player used last: how to turn the frame, how to fire, and that every shot kicks
// the balloon the other way. Each goes once the player has done it; none comes back after the
// first clear. Drawn over the picture as it is shown, never into the game's frame.
#pragma once

#include "display/plate.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>

struct FirstSteps {
    bool on = false;     // a first start, and no clear since
    bool pad = false;    // the controls used last were a pad's
    bool turned = false; // Up or Down in play
    bool fired = false;  // a shot fired in play
    bool kicked = false; // a shot fired once the kick's line was up
    bool space_was = false;
};
extern FirstSteps g_first_steps;

// On at the start when the records hold no clear of any stage.
void first_steps_start();
// After each tick of play: what the player did in it, and whether a clear ended the lessons.
void first_steps_tick(const TickInput& input);
// The lines shown now, top first (none while the lessons are over or the first stage is not
// shown). key_names gives an action's keys as settings.ini names them ("Up", "P, Pause").
int first_steps_lines(std::string lines[3], std::string (*key_names)(int action));
// Draws them over a 640x480 picture of palette indices, with the notices' scale: below the
// middle, or above it where they would hide the balloon (its box; null for none).
void draw_first_steps(uint8_t* pixels, int32_t pitch, std::string (*key_names)(int action),
                      int scale, const PictureBox* balloon);
