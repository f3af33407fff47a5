/*
 * Draws the timer's lines, right-aligned, into a picture of palette indices, from what g_timer
 * holds at that moment. The stage time comes first, then one of the splits, the flash or the best,
 * then the speed. split_lines and clear_flash make the text, and draw_line places each glyph and
 * hands the minus to draw_minus. Nothing here counts the tick fields down; they are only read.
 */
#include "records/timer_overlay.h"

#include "display/display.h"
#include "game/assets.h"
#include "media/font_layout.h"
#include "media/screen_size.h"
#include "records/ghost.h"
#include "records/records.h"

#include <algorithm>

TimerView g_timer;

namespace {

constexpr int RIGHT_EDGE = 632; // the lines end here
constexpr int TOP = 8;

// The font's glyphs are narrow in their cells: set closer than the game's FONT_CELL, and the dot
// and the space closer still.
int advance_of(char c) {
    return c == '.' ? 10 : c == ' ' ? 12 : 21;
}

// Ahead and behind, and the medals' colours; the solver's line in the ghost's.
constexpr Rgb AHEAD_RGB = {60, 230, 60};
constexpr Rgb BEHIND_RGB = {240, 60, 50};
// Looked up by the medal's value; medal_tint answers for no medal and for the solver's before it
// gets here.
constexpr Rgb MEDAL_RGB[] = {{0, 0, 0}, {210, 130, 60}, {200, 205, 215}, {250, 210, 40}};

int medal_tint(Medal medal) {
    if (medal == MEDAL_NONE) return -1;
    return medal == MEDAL_SOLVER ? ghost_colour() : palette_index_near(MEDAL_RGB[medal]);
}

// Zero is neither ahead nor behind, so it keeps the font's own colour (-1).
TimerLine diff_line(const char* label, int64_t diff) {
    const int tint = diff < 0   ? palette_index_near(AHEAD_RGB)
                     : diff > 0 ? palette_index_near(BEHIND_RGB)
                                : -1;
    return {std::string(label) + diff_text(diff), tint};
}

// The font has no minus: a bar across the middle of its cell, white or in the tint, rimmed in
// black as the letters are.
void draw_minus(uint8_t* pixels, int32_t pitch, int x, int y, int tint) {
    constexpr int WIDTH = 16, HEIGHT = 4, RIM = 1;
    // Centred in the minus's advance: (21 - 16) / 2 puts the bar 2 pixels right of x.
    const int left = x + (advance_of('-') - WIDTH) / 2, top = y + (FONT_CELL - HEIGHT) / 2;
    for (int row = top - RIM; row < top + HEIGHT + RIM; ++row)
        for (int col = left - RIM; col < left + WIDTH + RIM; ++col) {
            // The bar is written pixel by pixel, so it has to be clipped to the screen here.
            if (row < 0 || col < 0 || row >= SCREEN_HEIGHT || col >= SCREEN_WIDTH) continue;
            const bool rim = row < top || row >= top + HEIGHT || col < left || col >= left + WIDTH;
            pixels[(size_t)row * (size_t)pitch + (size_t)col] =
                rim ? 0 : (uint8_t)(tint >= 0 ? tint : 255);
        }
}

// Adds up the advances first to find where to start: "1.20" is 21 + 10 + 21 + 21 = 73 wide and
// starts at x 559.
void draw_line(uint8_t* pixels, int32_t pitch, int y, const std::string& text, int tint = -1) {
    int width = 0;
    for (char c : text)
        width += advance_of(c);
    int x = RIGHT_EDGE - width;
    for (char c : text) {
        // Below 0 for a character without a glyph: it draws nothing but still moves x on, as the
        // width counted it.
        const int g = font_glyph(c);
        // Each glyph sits in the middle of its cell.
        const int shift = (FONT_CELL - advance_of(c)) / 2;
        const int left = FONT_CELL * (g % FONT_CELLS_PER_ROW),
                  top = FONT_CELL * (g / FONT_CELLS_PER_ROW);
        if (c == '-')
            draw_minus(pixels, pitch, x, y, tint);
        else if (g >= 0)
            blit_sprite_onto(pixels, pitch, x - shift, y, &g_sprites[SPRITE_FONT], left, top,
                             left + FONT_CELL, top + FONT_CELL, tint);
        x += advance_of(c);
    }
}

} // namespace

std::vector<TimerLine> split_lines(const SplitFigures& split) {
    std::vector<TimerLine> lines;
    lines.push_back(split.against_best ? diff_line("BEST ", split.best_diff)
                                       : TimerLine{"NEW BEST", palette_index_near(AHEAD_RGB)});
    if (split.against_game) lines.push_back(diff_line("GAME ", split.game_diff));
    if (split.sum_of_best) lines.push_back({"SUM " + game_time_text(split.sum_of_best), -1});
    if (split.medal) lines.push_back({medal_name(split.medal), medal_tint(split.medal)});
    return lines;
}

// Empty for a first clear that is not a best, and for a faster one not taken as best; the second
// test also keeps the unsigned difference from wrapping.
std::string clear_flash(uint32_t ticks, uint32_t previous_best, bool best) {
    std::string line;
    if (best)
        line.append("NEW BEST ").append(stage_time_text(ticks));
    else if (previous_best && ticks >= previous_best)
        line.append("+").append(stage_time_text(ticks - previous_best));
    return line;
}

void draw_timer(uint8_t* pixels, int32_t pitch) {
    const TimerView& t = g_timer;
    if (!t.shown || !t.stage_shown) return;
    draw_line(pixels, pitch, TOP, stage_time_text(t.ticks));
    // The next free row below the stage time, which is row 0.
    int row = 1;
    if (t.split_ticks)
        for (const TimerLine& line : split_lines(t.split))
            draw_line(pixels, pitch, TOP + row++ * (FONT_CELL + 4), line.text, line.tint);
    else if (t.flash_ticks && !t.flash.empty())
        draw_line(pixels, pitch, TOP + row++ * (FONT_CELL + 4), t.flash);
    else if (t.best)
        draw_line(pixels, pitch, TOP + row++ * (FONT_CELL + 4),
                  std::string("BEST ").append(stage_time_text(t.best)));
    // Never above row 2, so the speed stays put whether or not row 1 is filled; after four split
    // lines it goes to row 5.
    if (t.speed != 100)
        draw_line(pixels, pitch, TOP + std::max(row, 2) * (FONT_CELL + 4),
                  "SPEED " + std::to_string(t.speed));
}
