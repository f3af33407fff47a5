// The timer players can turn on (T): at the top right of the shown picture, the running stage
// time and the stage's best, and for two seconds after a clear "NEW BEST 21.35" or how far off
// the best it was ("+0.85"), and below them "SPEED 70" while the game is slowed. Drawn over
// the picture as it is shown, in the game's own glyphs.
#pragma once

#include "records/splits.h"

#include <cstdint>
#include <string>
#include <vector>

struct TimerView {
    bool shown = false;       // T
    bool stage_shown = false; // a stage is shown: from its READY to its outcome's end
    uint32_t ticks = 0;       // ticks of play of the attempt
    uint32_t best = 0;        // the stage's best; 0: none
    std::string flash;        // what the last clear set, while flash_ticks lasts
    uint32_t flash_ticks = 0;
    int speed = 100; // the game's speed in percent; below 100 a line says it
    // The splits of the last full-speed clear, shown in place of the flash while split_ticks
    // lasts: "BEST -0.85" and "GAME +1.20" green when ahead and red when behind, "SUM 3:12.45"
    // and the medal in its colour.
    SplitFigures split;
    uint32_t split_ticks = 0;
};

// The view the overlay draws (set_frame_overlay(draw_timer) shows it).
extern TimerView g_timer;

// The lines of the splits as the panel draws them: text and palette index (-1: the font's own).
struct TimerLine {
    std::string text;
    int tint;
};
std::vector<TimerLine> split_lines(const SplitFigures& split);

// The line a clear sets: "NEW BEST 21.35" for a best, "+0.85" for a slower run.
std::string clear_flash(uint32_t ticks, uint32_t previous_best, bool best);

// Draws g_timer, while it is shown, over a 640x480 picture of palette indices.
void draw_timer(uint8_t* pixels, int32_t pitch);
