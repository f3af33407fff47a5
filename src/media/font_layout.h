// The font sheet: 30x30 cells, 10 to a row, each showing one character. The asset generator
// draws the sheet in this order and draw_text finds a character's cell in it.
#pragma once

constexpr int FONT_CELL = 30;
constexpr int FONT_CELLS_PER_ROW = 10;
constexpr char FONT_GLYPHS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!?.+";

// The cell that shows a character: a small letter shows as its capital; any other character
// the sheet does not hold (a space among them) is a blank cell, -1.
constexpr int font_glyph(char c) {
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    for (int g = 0; FONT_GLYPHS[g] != '\0'; ++g)
        if (FONT_GLYPHS[g] == c) return g;
    return -1;
}
