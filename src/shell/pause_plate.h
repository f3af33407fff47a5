// The plate the shell draws over the last frame while the game is paused.
#pragma once

#include <cstdint>

extern const char* const PAUSE_TEXT; // "PAUSED — P to resume"
// The notices the shell shows for a moment over the frames: the sound switched, a pad come or
// gone.
extern const char *const SOUND_OFF_TEXT, *const SOUND_ON_TEXT;
extern const char *const PAD_IN_TEXT, *const PAD_OUT_TEXT;

// A plate with one line of text (the letters of the texts above), centred across a 640x480
// picture of palette indices with its middle on row centre_y.
void draw_plate(uint8_t* pixels, int32_t pitch, const char* text, int centre_y);

// Draws the plate, white on black with a white rim, in the middle of a 640x480 picture of
// palette indices (entries 0 and 255 stay black and white in every palette the game sets).
void draw_pause_plate(uint8_t* pixels, int32_t pitch);

// Draws the plate over the last frame in the back buffer (which the next tick clears anyway)
// and shows it.
void show_pause_plate();
