// Letters drawn with a DejaVu font through FreeType, turned into crisp pixel art: the glyphs
// are rendered unhinted, cut at half coverage, shaded in bands from the top and outlined.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Which pixels of a text are ink, cropped to the ink.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;
    int baseline = 0; // row of the baseline, counted from the top row of ink
};

enum Typeface { FACE_BOLD, FACE_CONDENSED_BOLD, FACE_BOOK };

// The text at a pixel size, with extra pixels between letters. Exits the program when the
// font cannot be read: the artwork is not drawn without its letters.
Mask text_mask(Typeface face, int pixel_size, const std::string& text, int spacing);
// The largest size at which the text fits in width x height.
Mask fitted_text(Typeface face, const std::string& text, int width, int height, int spacing);
// Letters shaded from the top: bands[0] at the top rows down to the last band at the bottom.
struct LetterStyle {
    std::vector<uint8_t> bands;
    uint8_t highlight; // the top edge of every stroke, lit from above
    int outline;       // outline thickness in pixels
    uint8_t outline_index;
};
// Draws the mask with its top-left ink pixel at (x, y); the outline reaches outline pixels
// further on every side.
void draw_letters(Canvas& c, const Mask& mask, int x, int y, const LetterStyle& style);
// Draws the mask centred in the rectangle.
void draw_letters_centred(Canvas& c, const Mask& mask, int x, int y, int w, int h,
                          const LetterStyle& style);

// The house styles: light cream letters, gold digits, green for go; all outlined in ink.
LetterStyle cream_letters(int outline);
LetterStyle gold_letters(int outline);
LetterStyle green_letters(int outline);
