// Plates of one line of text drawn over a 640x480 picture of palette indices: the one the
// game shows while paused, and those the shell draws over the frames for its notices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern const char* const PAUSE_TEXT; // "PAUSED — P to resume"

// A box of the 640x480 picture: x and y its top-left corner.
struct PictureBox {
    int x, y, width, height;
};

// A plate with one line of text (the letters of the pause plate and of the shell's notices),
// centred across a 640x480 picture of palette indices with its middle on row centre_y.
void draw_plate(uint8_t* pixels, int32_t pitch, const char* text, int centre_y);

// Where the shell's line naming the set of stages goes over the title: below its picture.
constexpr int SET_LINE_CENTRE_Y = 428;
// The text as the plates show it on the set line: small letters as capitals, and '?' for a
// character no plate has a letter for.
std::string plate_capitals(const std::string& text);

// A plate of several lines in smaller letters, each centred or all from the left (a table),
// the line `selected` black on a white bar (-1: none), its middle on row centre_y: the title's
// menu and its records page. Its height for n lines.
void draw_plate_lines(uint8_t* pixels, int32_t pitch, const std::vector<std::string>& lines,
                      int selected, int centre_y, bool centred);
int plate_lines_height(int lines);

// Draws the plate, white on black with a white rim, across a 640x480 picture of palette indices
// (entries 0 and 255 stay black and white in every palette the game sets): in its middle, or
// just above the box in view (the balloon and its nozzle; null for none) where the middle would
// hide it.
void draw_pause_plate(uint8_t* pixels, int32_t pitch, const PictureBox* in_view);

// What the pause plate says from now on, in the words of the controls in use (a touch screen's
// "PAUSED — Tap ▶ to resume"); null for PAUSE_TEXT. Its letters must be the plates'.
void set_pause_plate_text(const char* text);

// Draws the plate over the last frame in the back buffer (which the next tick clears anyway)
// and shows it.
void show_pause_plate(const PictureBox* in_view);
