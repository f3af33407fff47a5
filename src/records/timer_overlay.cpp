#include "records/timer_overlay.h"

#include "display/display.h"
#include "game/assets.h"
#include "media/font_layout.h"
#include "records/records.h"

TimerView g_timer;

namespace {

// The lines end this far from the picture's right edge, in the letters' scale: the last glyph's
// cell, wider than the glyph, still fits.
constexpr int RIGHT_MARGIN = 8;
constexpr int TOP = 8;

// The font's glyphs are narrow in their cells: set closer than the game's FONT_CELL, and the dot
// and the space closer still.
int advance_of(char c) {
    return c == '.' ? 10 : c == ' ' ? 12 : 21;
}

void draw_line(uint8_t* pixels, int32_t pitch, int y, const std::string& text, int scale) {
    int width = 0;
    for (char c : text)
        width += advance_of(c) * scale;
    int x = SCREEN_WIDTH - RIGHT_MARGIN * scale - width;
    for (char c : text) {
        const int g = font_glyph(c);
        // Each glyph sits in the middle of its cell.
        const int shift = (FONT_CELL - advance_of(c)) / 2 * scale;
        const int left = FONT_CELL * (g % FONT_CELLS_PER_ROW),
                  top = FONT_CELL * (g / FONT_CELLS_PER_ROW);
        if (g >= 0)
            blit_sprite_onto(pixels, pitch, x - shift, y, &g_sprites[SPRITE_FONT], left, top,
                             left + FONT_CELL, top + FONT_CELL, scale);
        x += advance_of(c) * scale;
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
    const int line = (FONT_CELL + 4) * t.scale;
    draw_line(pixels, pitch, TOP, stage_time_text(t.ticks), t.scale);
    if (t.flash_ticks && !t.flash.empty())
        draw_line(pixels, pitch, TOP + line, t.flash, t.scale);
    else if (t.best)
        draw_line(pixels, pitch, TOP + line, std::string("BEST ").append(stage_time_text(t.best)),
                  t.scale);
    if (t.speed != 100)
        draw_line(pixels, pitch, TOP + 2 * line, "SPEED " + std::to_string(t.speed), t.scale);
}
