#include "records/timer_overlay.h"

#include "display/display.h"
#include "game/assets.h"
#include "records/records.h"

#include <cstring>

TimerView g_timer;

namespace {

constexpr int GLYPH = 30;       // the font's glyphs are 30 pixels square, ten to a row
constexpr int RIGHT_EDGE = 632; // the lines end here
constexpr int TOP = 8;

// The glyph of a character in the font: digits, capitals, then ! ? . +; -1 for a space.
int glyph_of(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    const char* marks = "!?.+";
    const char* at = c ? std::strchr(marks, c) : nullptr;
    return at ? 36 + (int)(at - marks) : -1;
}

// The font's glyphs are narrow in their cells: set closer than the game's 30 pixels, and the dot
// and the space closer still.
int advance_of(char c) {
    return c == '.' ? 10 : c == ' ' ? 12 : 21;
}

void draw_line(uint8_t* pixels, int32_t pitch, int y, const std::string& text) {
    int width = 0;
    for (char c : text)
        width += advance_of(c);
    int x = RIGHT_EDGE - width;
    for (char c : text) {
        const int g = glyph_of(c);
        // Each glyph sits in the middle of its cell.
        const int shift = (GLYPH - advance_of(c)) / 2;
        if (g >= 0)
            blit_sprite_onto(pixels, pitch, x - shift, y, &g_sprites[SPRITE_FONT], GLYPH * (g % 10),
                             GLYPH * (g / 10), GLYPH * (g % 10) + GLYPH, GLYPH * (g / 10) + GLYPH);
        x += advance_of(c);
    }
}

} // namespace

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
    if (t.flash_ticks && !t.flash.empty())
        draw_line(pixels, pitch, TOP + GLYPH + 4, t.flash);
    else if (t.best)
        draw_line(pixels, pitch, TOP + GLYPH + 4,
                  std::string("BEST ").append(stage_time_text(t.best)));
    if (t.speed != 100)
        draw_line(pixels, pitch, TOP + 2 * (GLYPH + 4), "SPEED " + std::to_string(t.speed));
}
