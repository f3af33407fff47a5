// Letters, digits and labels: the glyph font, the digit strip, the stage intro panel, the HUD
// labels, READY and GO, the title logo, the start prompt, the version and the cursor.
#include "art.h"
#include "lettering.h"
#include "media/font_layout.h"
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Characters of a sheet drawn at one size and baseline, each centred across its cell. The
// size is the largest at which every character, outline included, keeps a free pixel to the
// cell's edges, so that neighbours never touch.
void glyph_sheet(Canvas& c, const std::string& chars, Typeface face, int cell_w, int cell_h,
                 int per_row, const LetterStyle& style) {
    const int room_w = cell_w - 2 * style.outline - 2, room_h = cell_h - 2 * style.outline - 2;
    std::vector<Mask> masks;
    int above = 0, below = 0;
    for (int size = room_h * 2; size > 4; --size) {
        masks.clear();
        above = below = 0;
        int widest = 0;
        for (char ch : chars) {
            masks.push_back(text_mask(face, size, std::string(1, ch), 0));
            const Mask& m = masks.back();
            widest = std::max(widest, m.width);
            above = std::max(above, m.baseline);
            below = std::max(below, m.height - m.baseline);
        }
        if (widest <= room_w && above + below <= room_h) break;
    }
    const int baseline = (cell_h - (above + below)) / 2 + above;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Mask& m = masks[i];
        const int x = (int)(i % per_row) * cell_w + (cell_w - m.width) / 2;
        const int y = (int)(i / per_row) * cell_h + baseline - m.baseline;
        draw_letters(c, m, x, y, style);
    }
}

// A rounded plate: a dark indigo face inside a bevelled brass rim and an ink outline.
void plate(Canvas& c, int x0, int y0, int w, int h, int radius) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance inside the rounded rectangle, from its edge.
            const double cx = std::clamp((double)x + 0.5, (double)radius, (double)(w - radius));
            const double cy = std::clamp((double)y + 0.5, (double)radius, (double)(h - radius));
            const double dx = (double)x + 0.5 - cx, dy = (double)y + 0.5 - cy;
            const double depth = (double)radius - std::sqrt(dx * dx + dy * dy);
            const double edge = std::min({depth, (double)x + 0.5, (double)y + 0.5,
                                          (double)(w - x) - 0.5, (double)(h - y) - 0.5});
            if (edge < 0.0) continue;
            const bool top_left =
                (double)x + (double)y < (double)(w - x) + (double)(h - y) - (double)(w - h);
            uint8_t v;
            if (edge < 1.0)
                v = C_INK;
            else if (edge < 2.0)
                v = top_left ? BRASS + 7 : BRASS + 2;
            else if (edge < 4.0)
                v = BRASS + 5;
            else if (edge < 5.0)
                v = top_left ? BRASS + 2 : BRASS + 6;
            else if (edge < 6.0)
                v = C_INK;
            else
                v = dither(NIGHT + 1, 4, 0.7 - 0.6 * (double)y / (double)h, x, y);
            put(c, x0 + x, y0 + y, v);
        }
}

LetterStyle title_letters() {
    return {
        {GOLD + 6, GOLD + 5, GOLD + 4, DUSK + 4, DUSK + 3, RED + 4, RED + 3}, GOLD + 7, 2, C_INK};
}
} // namespace

Canvas draw_font() {
    Canvas c = canvas_make(300, 120);
    glyph_sheet(c, FONT_GLYPHS, FACE_CONDENSED_BOLD, FONT_CELL, FONT_CELL, FONT_CELLS_PER_ROW,
                cream_letters(2));
    return c;
}

Canvas draw_digits() {
    Canvas c = canvas_make(400, 54);
    glyph_sheet(c, "0123456789", FACE_BOLD, 40, 54, 10, gold_letters(2));
    return c;
}

Canvas draw_stage_label() {
    Canvas c = canvas_make(380, 126);
    plate(c, 0, 0, 380, 126, 14);
    // Top row: STAGE, then the stage number from x 188 (two digits) or 200 (one digit).
    const Mask stage = fitted_text(FACE_CONDENSED_BOLD, "STAGE", 160, 40, 2);
    draw_letters(c, stage, 176 - stage.width, 33 - stage.height / 2, cream_letters(2));
    // Bottom row: TIME, then the three digits of the limit from x 163, then SEC.
    const Mask time = fitted_text(FACE_CONDENSED_BOLD, "TIME", 130, 40, 2);
    draw_letters(c, time, 152 - time.width, 98 - time.height / 2, cream_letters(2));
    const Mask sec = fitted_text(FACE_CONDENSED_BOLD, "SEC", 70, 24, 1);
    draw_letters(c, sec, 292, 116 - sec.height, cream_letters(2));
    return c;
}

Canvas draw_time_label() {
    Canvas c = canvas_make(230, 80);
    // TIME above the three digits (x 70 to 190, y 26 to 80), an hourglass to their left.
    const Mask word = fitted_text(FACE_CONDENSED_BOLD, "TIME", 100, 18, 2);
    draw_letters(c, word, 130 - word.width / 2, 3, cream_letters(2));
    const int cx = 40, top = 30, bottom = 76;
    for (int y = top; y <= bottom; ++y) {
        const double t = (double)(y - top) / (double)(bottom - top); // 0 top, 1 bottom
        const double half = 2.0 + 11.0 * std::fabs(t - 0.5) * 2.0;
        for (int x = cx - (int)half; x <= cx + (int)half; ++x) {
            // Sand left above the neck, a thin stream through it, a pile in the lower bulb.
            const bool sand = (t > 0.3 && t < 0.5) || t > 0.72 || (x == cx && t >= 0.5);
            put(c, x, y,
                sand ? dither(GOLD + 3, 4, 0.8 - 0.5 * t, x, y) : CLOUD + 5 - (x < cx ? 0 : 1));
        }
    }
    fill_rect(c, cx - 16, top - 4, 33, 4, BRASS + 5);
    fill_rect(c, cx - 16, top - 4, 33, 1, BRASS + 7);
    fill_rect(c, cx - 16, bottom + 1, 33, 4, BRASS + 3);
    fill_rect(c, cx - 16, bottom + 1, 33, 1, BRASS + 6);
    outline(c, C_INK, false);
    return c;
}

Canvas draw_lives_label() {
    Canvas c = canvas_make(100, 45);
    // A small balloon and a times sign; the count follows at x 100.
    shaded_disc(c, 26.0, 19.0, 13.0, RED + 1, 7);
    for (int y = 31; y < 35; ++y)
        for (int x = 26 - (y - 30); x <= 25 + (y - 30); ++x)
            put(c, x, y, RED + 2);
    for (int y = 35; y < 44; ++y)
        put(c, 26 + (y / 3) % 2, y, CREAM + 4);
    fill_rect(c, 19, 11, 3, 2, RED + 7);
    put(c, 19, 13, RED + 7);
    outline(c, C_INK, false);
    const Mask times = text_mask(FACE_BOLD, 34, "\xD7", 0); // U+00D7, the multiplication sign
    draw_letters(c, times, 72 - times.width / 2, 22 - times.height / 2, cream_letters(2));
    return c;
}

Canvas draw_ready() {
    Canvas c = canvas_make(227, 120);
    const Mask ready = fitted_text(FACE_BOLD, "READY", 217, 52, 2);
    draw_letters_centred(c, ready, 0, 0, 227, 63, gold_letters(3));
    const Mask go = fitted_text(FACE_BOLD, "GO!", 217, 46, 4);
    draw_letters_centred(c, go, 0, 63, 227, 57, green_letters(3));
    return c;
}

Canvas draw_title() {
    Canvas c = canvas_make(295, 41);
    const Mask name = fitted_text(FACE_BOLD, "SKYFRAME", 289, 35, 2);
    draw_letters_centred(c, name, 0, 0, 295, 41, title_letters());
    return c;
}

Canvas draw_start() {
    Canvas c = canvas_make(232, 100);
    const Mask press = fitted_text(FACE_BOLD, "PRESS", 200, 30, 3);
    draw_letters_centred(c, press, 0, 0, 232, 40, cream_letters(2));
    // A space bar key cap with its name on it.
    const int kx = 16, ky = 46, kw = 200, kh = 50;
    for (int y = 0; y < kh; ++y)
        for (int x = 0; x < kw; ++x) {
            const bool corner = (x < 3 || x >= kw - 3) && (y < 3 || y >= kh - 3);
            if (corner && !((x == 2 || x == kw - 3) && (y == 2 || y == kh - 3))) continue;
            uint8_t v = CREAM + 5;
            if (y < 3)
                v = CREAM + 7;
            else if (y >= kh - 8)
                v = CREAM + 2;
            else if (x < 3)
                v = CREAM + 6;
            else if (x >= kw - 3)
                v = CREAM + 3;
            put(c, kx + x, ky + y, v);
        }
    outline(c, C_INK, false);
    const Mask space = fitted_text(FACE_BOLD, "SPACE", 150, 26, 3);
    const LetterStyle engraved{{C_INK_SOFT}, C_INK, 0, C_INK};
    draw_letters(c, space, kx + (kw - space.width) / 2, ky + (kh - 8 - space.height) / 2 + 1,
                 engraved);
    return c;
}

Canvas draw_version() {
    Canvas c = canvas_make(114, 27);
    const Mask ver = fitted_text(FACE_BOLD, "VER 1.0", 108, 21, 1);
    draw_letters_centred(c, ver, 0, 0, 114, 27, cream_letters(2));
    return c;
}

Canvas draw_cursor() {
    Canvas c = canvas_make(16, 16);
    // An arrow pointer: a white wedge with a short tail.
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x <= 1 + (y - 1) * 7 / 10; ++x)
            put(c, x, y, C_WHITE);
    fill_rect(c, 5, 10, 2, 4, C_WHITE);
    outline(c, C_INK, true);
    return c;
}
