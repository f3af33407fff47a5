/*
 * The contact sheet shows four mocked-up game screens in a two by two block, with every picture
 * laid out on shelves underneath. The screen functions fetch pictures by file name with find and
 * blit them at fixed positions, so later calls cover earlier ones. Where the game would change the
 * live palette entries, the finished screen has its pixels re-indexed instead. contact_sheet first
 * works out all the places, since they decide the sheet's height, and only then creates the canvas
 * and draws.
 */
#include "sheet.h"

#include "lettering.h"
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace {
// Returns a reference into the caller's vector, valid only as long as that vector is. For an
// unknown name it refers to a static empty canvas, which outlives the call.
const Canvas& find(const std::vector<Picture>& pictures, const char* name) {
    for (const Picture& p : pictures)
        if (p.name == name) return p.canvas;
    static const Canvas none;
    return none;
}

// The game's glyph text: "_" leaves a blank cell, "[" and "|" are the last two glyphs.
void text(Canvas& screen, int x, int y, const char* s, const Canvas& font) {
    for (; *s; ++s, x += 30) {
        // Skipped before the lookup, which would otherwise turn "_" into glyph 40; the loop still
        // moves x on by one cell.
        if (*s == '_') continue;
        // Digits are glyphs 0 to 9 and letters of either case start at 10, so "[" gives 36 and "|"
        // gives 37. "N" is glyph 23, cut from column 3, row 2, at (90, 60). Characters below "0",
        // such as a space, come out negative and draw nothing.
        const int g = *s <= '9' ? *s - '0' : *s < 'a' ? *s - 'A' + 10 : *s - 'a' + 10;
        if (g >= 0) blit(screen, x, y, font, 30 * (g % 10), 30 * (g / 10), 30, 30);
    }
}

void number(Canvas& screen, int x, int y, int digits, int value, const Canvas& strip) {
    for (int k = digits - 1; k >= 0; --k, x += 40) {
        // Picks one decimal digit, highest first: 87 in three digits gives 0, 8, 7. Leading zeros
        // are drawn, and digits above the given count are lost.
        const int d = value / (int)std::pow(10, k) % 10;
        blit(screen, x, y, strip, 40 * d, 0, 40, 54);
    }
}

// Pixels of an index shown as another, as the game's live entries would show them.
void show_as(Canvas& c, uint8_t from, uint8_t to) {
    for (uint8_t& p : c.pixels)
        if (p == from) p = to;
}

// Both live entries as the game sets them while a stage loads and counts down: black.
void lights_off(Canvas& c) {
    // Recolours pixels already on the canvas, so it has to come after the last blit; anything
    // drawn later would bring the live indices back.
    show_as(c, PALETTE_LIVE_LIGHT, C_BLACK);
    show_as(c, PALETTE_LIVE_ACCENT, C_BLACK);
}

Canvas title_screen(const std::vector<Picture>& p) {
    Canvas screen = canvas_make(640, 480, C_BLACK);
    const Canvas& back = find(p, "back_top.bmp");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            put(screen, x, y, get(back, x / 2, y / 2));
    // The backdrop before this is doubled: each of its pixels covers a 2 by 2 block, so 320 by 240
    // pixels fill the screen.
    blit(screen, 172, 95, find(p, "title.bmp"), 0, 0, 295, 41);
    blit(screen, 210, 280, find(p, "game_start.bmp"), 0, 0, 232, 100);
    blit(screen, 360, 160, find(p, "Ver.bmp"), 0, 0, 114, 27);
    return screen;
}

// A small stage: a ring of blocks with needles, a platform, a turret, the one-up and the goal.
const char* const mock_map[10] = {
    "11111111111111", "10000000000041", "10000000000001", "10002220000111", "10000000000001",
    "10500000000001", "10000000002221", "11100000000001", "10000000000001", "11111111111111",
};

// Paints from back to front: background tiles, map cells, then the moving things. goal_frame picks
// a 48-pixel row of the goal picture, so frame 2 is cut from y = 96.
void stage_field(Canvas& screen, const std::vector<Picture>& p, int goal_frame) {
    const Canvas& back = find(p, "back.bmp");
    for (int y = 0; y < 480; y += 40)
        for (int x = 0; x < 640; x += 40)
            blit(screen, x, y, back, 0, 0, 40, 40);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 14; ++c) {
            // Ten rows of 48 fill the height exactly, but 14 columns make 672 pixels: the last one
            // starts at 624 and has only 16 pixels within the screen.
            const int x = c * 48, y = r * 48;
            switch (mock_map[r][c]) {
            case '1':
                blit(screen, x, y, find(p, "block.bmp"), 0, 0, 48, 48);
                break;
            case '2':
                blit(screen, x, y, find(p, "needle.bmp"), 0, 0, 48, 48);
                break;
            case '4':
                blit(screen, x, y, find(p, "Goal.bmp"), 0, goal_frame * 48, 48, 48);
                break;
            case '5':
                blit(screen, x, y, find(p, "one_up.bmp"), 0, 0, 48, 48);
                break;
            default:
                break;
            }
        }
    blit(screen, 336, 288, find(p, "iblock.bmp"), 0, 0, 144, 48);
    blit(screen, 480, 96, find(p, "ho_dai.bmp"), 0, 0, 48, 48);
    blit(screen, 240, 80, find(p, "ball.bmp"), 0, 0, 8, 8);
    blit(screen, 440, 128, find(p, "ball.bmp"), 0, 0, 8, 8);
    // Aim 5, with nine aims to a column as draw_frame lays them out, is column 0, row 5. The
    // 40-pixel balloon then goes 4 pixels further in each way, which centres it in the 48-pixel
    // frame.
    blit(screen, 150, 200, find(p, "frame.bmp"), 48 * (5 / 9), 48 * (5 % 9), 48, 48);
    blit(screen, 154, 204, find(p, "balloon.bmp"), 0, 0, 40, 40);
}

void hud(Canvas& screen, const std::vector<Picture>& p, int time_left, int lives) {
    blit(screen, 410, 400, find(p, "ato.bmp"), 0, 0, 230, 80);
    // The digits are drawn after their label because they lie on top of it.
    number(screen, 480, 426, 3, time_left, find(p, "font_n.bmp"));
    blit(screen, 0, 435, find(p, "rest_chance.bmp"), 0, 0, 100, 45);
    number(screen, 100, 424, 1, lives, find(p, "font_n.bmp"));
}

Canvas intro_screen(const std::vector<Picture>& p) {
    Canvas screen = canvas_make(640, 480, C_WHITE);
    blit(screen, 137, 177, find(p, "stage_label.bmp"), 0, 0, 380, 126);
    number(screen, 325, 183, 2, 12, find(p, "font_n.bmp"));
    number(screen, 300, 248, 3, 120, find(p, "font_n.bmp"));
    text(screen, 320, 430, "NOWLOADING", find(p, "font.bmp"));
    lights_off(screen);
    return screen;
}

Canvas countdown_screen(const std::vector<Picture>& p) {
    Canvas screen = canvas_make(640, 480, C_BLACK);
    stage_field(screen, p, 1);
    blit(screen, 206, 209, find(p, "ready.bmp"), 0, 0, 227, 63);
    lights_off(screen);
    return screen;
}

Canvas play_screen(const std::vector<Picture>& p) {
    Canvas screen = canvas_make(640, 480, C_BLACK);
    stage_field(screen, p, 2);
    hud(screen, p, 87, 5);
    text(screen, 230, 255, "MISS[[", find(p, "font.bmp"));
    text(screen, 185, 300, "CONTINUE|", find(p, "font.bmp"));
    // Only the accent goes black here; the light entry keeps its palette colour, unlike on the
    // loading and countdown screens.
    show_as(screen, PALETTE_LIVE_ACCENT, C_BLACK);
    return screen;
}

void label(Canvas& sheet, int x, int y, const std::string& name) {
    const Mask m = text_mask(FACE_BOOK, 12, name, 0);
    const LetterStyle style{{CREAM + 6}, CREAM + 6, 0, C_INK};
    // Subtracting the mask's baseline puts every name's baseline at y + 10, whatever the height of
    // its letters, so names along a shelf line up.
    draw_letters(sheet, m, x, y + 10 - m.baseline, style);
}

// The picture at its own size, or bigger when it is small; transparent pixels as a checker.
void show(Canvas& sheet, int x, int y, const Canvas& c, int zoom) {
    for (int j = 0; j < c.height * zoom; ++j)
        for (int i = 0; i < c.width * zoom; ++i) {
            // Dividing by zoom repeats each source pixel in a zoom by zoom block. The checker
            // below uses sheet pixels, so its squares stay 4 wide at any zoom.
            const uint8_t v = get(c, i / zoom, j / zoom);
            put(sheet, x + i, y + j,
                v != C_MAGENTA ? v : ((i / 4 + j / 4) % 2 ? GREY + 2 : GREY + 3));
        }
}
} // namespace

Canvas contact_sheet(const std::vector<Picture>& pictures) {
    const int margin = 12, width = 640 * 2 + margin * 3;
    const Canvas screens[4] = {title_screen(pictures), intro_screen(pictures),
                               countdown_screen(pictures), play_screen(pictures)};
    // Shelves of pictures under the screens, each picture with its file name above it.
    struct Place {
        int x, y, zoom;
    };
    std::vector<Place> places;
    // Shelves start at 996, below two screens of 480 and three margins.
    int x = margin, y = margin * 3 + 480 * 2, shelf = 0;
    for (const Picture& p : pictures) {
        const int zoom = p.canvas.width <= 48 && p.canvas.height <= 48 ? 3 : 1;
        // The minimum of 90 leaves room for the name above a narrow picture, and the extra 18 in
        // height is the name's own strip.
        const int w = std::max(p.canvas.width * zoom, 90), h = p.canvas.height * zoom + 18;
        // A picture that would cross the right margin starts a new shelf, placed below the tallest
        // picture of the one before.
        if (x + w > width - margin) {
            x = margin;
            y += shelf + margin;
            shelf = 0;
        }
        // Places are stored in picture order, because the drawing loop pairs them by index.
        places.push_back({x, y, zoom});
        x += w + margin;
        shelf = std::max(shelf, h);
    }
    Canvas sheet = canvas_make(width, y + shelf + margin, GREY);
    // i % 2 is the column and i / 2 the row, so the play screen, number 3, lands at (664, 504).
    for (int i = 0; i < 4; ++i)
        paste(sheet, margin + (640 + margin) * (i % 2), margin + (480 + margin) * (i / 2),
              screens[i]);
    for (size_t i = 0; i < pictures.size(); ++i) {
        label(sheet, places[i].x, places[i].y, pictures[i].name);
        show(sheet, places[i].x, places[i].y + 18, pictures[i].canvas, places[i].zoom);
    }
    return sheet;
}
