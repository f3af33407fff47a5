#include "display/plate.h"

#include "display/display.h"
#include "platform/screen.h"

#include <algorithm>

#include <cstring>

const char* const PAUSE_TEXT = "PAUSED — P to resume";

namespace {
// What the pause plate says: the host may say it in the words of the controls in use.
const char* g_pause_text = PAUSE_TEXT;
constexpr int GLYPH_H = 7, SCALE = 3;
// The plate: a black edge, a white rim, black inside, the text in the middle.
constexpr int PAD_X = 21, PAD_Y = 15, EDGE = 3, RIM = 6;
constexpr int PLATE_H = GLYPH_H * SCALE + 2 * PAD_Y;
// The pause plate keeps this far above the box it leaves in view.
constexpr int CLEARANCE = 24;
constexpr uint8_t BLACK = 0, WHITE = 255;

// The letters of the plates' lines, 7 rows of 5 columns (the dash 7), '#' lit.
struct Glyph {
    const char* utf8;
    const char* rows[GLYPH_H];
};
constexpr Glyph GLYPHS[] = {
    {"P", {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {"A", {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {"U", {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {"S", {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {"E", {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {"D", {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {"O", {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {"N", {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {"F", {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {"G", {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {"M", {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {"C", {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {"T", {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {"L", {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {"—", {".......", ".......", ".......", "#######", ".......", ".......", "......."}},
    {"t", {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {"o", {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {"r", {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {"e", {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {"s", {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {"u", {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {"m", {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {"c", {".....", ".....", ".####", "#....", "#....", "#....", ".####"}},
    {"h", {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {"a", {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {"n", {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {"g", {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {"0", {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {"1", {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {"2", {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {"3", {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {"4", {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {"5", {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {"6", {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {"7", {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {"8", {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {"9", {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {"%", {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {" ", {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    // The rest of the capitals and the marks of the set line below the title, which names a
    // folder of the player's own stages too.
    {"B", {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {"H", {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {"I", {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {"J", {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {"K", {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {"Q", {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {"R", {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {"V", {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {"W", {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {"X", {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {"Y", {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {"Z", {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {":", {".", ".", "#", ".", ".", "#", "."}},
    {".", {".", ".", ".", ".", ".", ".", "#"}},
    {"(", {"..#", ".#.", "#..", "#..", "#..", ".#.", "..#"}},
    {")", {"#..", ".#.", "..#", "..#", "..#", ".#.", "#.."}},
    {"-", {"....", "....", "....", "####", "....", "....", "...."}},
    {"_", {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {"?", {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    // The words of a touch screen's pause: "Tap ▶ to resume", ▶ the pause button's face.
    {"p", {".....", "####.", "#...#", "#...#", "####.", "#....", "#...."}},
    {"▶", {"#....", "##...", "###..", "####.", "###..", "##...", "#...."}},
};

// The glyph at the start of text, and its length in bytes in *length.
const Glyph* glyph_at(const char* text, size_t* length) {
    for (const Glyph& g : GLYPHS) {
        *length = std::strlen(g.utf8);
        if (std::strncmp(text, g.utf8, *length) == 0) return &g;
    }
    *length = 1;
    return nullptr;
}

// A glyph's width and the column of space after it.
int advance(const Glyph* g, int scale = SCALE) {
    return g ? ((int)std::strlen(g->rows[0]) + 1) * scale : 0;
}

int text_width(const char* text, int scale = SCALE) {
    int width = 0;
    for (size_t length = 0; *text; text += length)
        width += advance(glyph_at(text, &length), scale);
    return width - scale;
}

void fill(uint8_t* pixels, int32_t pitch, int x, int y, int w, int h, uint8_t index) {
    for (int row = y; row < y + h; ++row)
        std::memset(pixels + (size_t)row * pitch + x, index, (size_t)w);
}

void draw_glyph(uint8_t* pixels, int32_t pitch, int x, int y, const Glyph& g, int scale = SCALE,
                uint8_t ink = WHITE) {
    for (int row = 0; row < GLYPH_H; ++row)
        for (int col = 0; g.rows[row][col]; ++col)
            if (g.rows[row][col] == '#')
                fill(pixels, pitch, x + col * scale, y + row * scale, scale, scale, ink);
}

// The menu's letters, smaller than a notice's so that its lines fit below the title's picture.
constexpr int LINES_SCALE = 2, LINES_PAD_X = 12, LINES_PAD_Y = 9, LINE_GAP = 6;
constexpr int LINE_H = GLYPH_H * LINES_SCALE + LINE_GAP;
} // namespace

std::string plate_capitals(const std::string& text) {
    std::string shown;
    for (char c : text) {
        const char capital = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
        size_t length = 0;
        const char one[2] = {capital, '\0'};
        shown += glyph_at(one, &length) ? capital : '?';
    }
    return shown;
}

void draw_plate(uint8_t* pixels, int32_t pitch, const char* text, int centre_y) {
    const int w = text_width(text) + 2 * PAD_X, h = PLATE_H;
    const int x = (SCREEN_WIDTH - w) / 2, y = centre_y - h / 2;
    fill(pixels, pitch, x, y, w, h, BLACK);
    fill(pixels, pitch, x + EDGE, y + EDGE, w - 2 * EDGE, h - 2 * EDGE, WHITE);
    fill(pixels, pitch, x + RIM, y + RIM, w - 2 * RIM, h - 2 * RIM, BLACK);
    int pen = x + PAD_X;
    size_t length = 0;
    for (const char* p = text; *p; p += length) {
        const Glyph* g = glyph_at(p, &length);
        if (g) draw_glyph(pixels, pitch, pen, y + PAD_Y, *g);
        pen += advance(g);
    }
}

int plate_lines_height(int lines) {
    return lines * LINE_H - LINE_GAP + 2 * LINES_PAD_Y;
}

void draw_plate_lines(uint8_t* pixels, int32_t pitch, const std::vector<std::string>& lines,
                      int selected, int centre_y, bool centred) {
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, text_width(line.c_str(), LINES_SCALE));
    const int w = widest + 2 * LINES_PAD_X, h = plate_lines_height((int)lines.size());
    const int x = (SCREEN_WIDTH - w) / 2, y = centre_y - h / 2;
    fill(pixels, pitch, x, y, w, h, BLACK);
    fill(pixels, pitch, x + EDGE, y + EDGE, w - 2 * EDGE, h - 2 * EDGE, WHITE);
    fill(pixels, pitch, x + RIM, y + RIM, w - 2 * RIM, h - 2 * RIM, BLACK);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = y + LINES_PAD_Y + (int)i * LINE_H;
        const bool chosen = (int)i == selected;
        // The chosen line is black on a white bar across the plate.
        if (chosen)
            fill(pixels, pitch, x + RIM + 2, top - LINE_GAP / 2, w - 2 * RIM - 4, LINE_H, WHITE);
        int pen = centred ? (SCREEN_WIDTH - text_width(lines[i].c_str(), LINES_SCALE)) / 2
                          : x + LINES_PAD_X;
        size_t length = 0;
        for (const char* p = lines[i].c_str(); *p; p += length) {
            const Glyph* g = glyph_at(p, &length);
            if (g) draw_glyph(pixels, pitch, pen, top, *g, LINES_SCALE, chosen ? BLACK : WHITE);
            pen += advance(g, LINES_SCALE);
        }
    }
}

void draw_pause_plate(uint8_t* pixels, int32_t pitch, const PictureBox* in_view) {
    // Its top on row 214: the middle of the picture, rounded up.
    int centre_y = SCREEN_HEIGHT / 2 - 1;
    const int w = text_width(g_pause_text) + 2 * PAD_X, x = (SCREEN_WIDTH - w) / 2;
    const int top = centre_y - PLATE_H / 2;
    // A box the middle would hide lies in the middle rows, so there is room above it, below the
    // notices and the timer at the top.
    if (in_view && in_view->x < x + w && x < in_view->x + in_view->width &&
        in_view->y < top + PLATE_H && top < in_view->y + in_view->height)
        centre_y = in_view->y - CLEARANCE - PLATE_H + PLATE_H / 2;
    draw_plate(pixels, pitch, g_pause_text, centre_y);
}

void set_pause_plate_text(const char* text) {
    g_pause_text = text ? text : PAUSE_TEXT;
}

void show_pause_plate(const PictureBox* in_view) {
    int32_t pitch = 0;
    if (uint8_t* pixels = back_buffer_pixels(&pitch)) draw_pause_plate(pixels, pitch, in_view);
    present_frame();
}
