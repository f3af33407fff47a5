/*
 * Text becomes pixels in two stages: text_mask renders a string through FreeType into a cropped
 * one-bit Mask, and draw_letters paints such a mask onto a canvas in palette indices. fitted_text
 * runs the first stage repeatedly at falling sizes until the ink fits a box. The font faces live
 * in one static object inside face_of, so a face is opened at its first use and then shared by
 * later calls. Pixel size is state on that shared face, which is why text_mask sets it on each
 * call before loading glyphs.
 */
#include "lettering.h"

#include "palette.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

namespace {
// Indexed directly by Typeface, so the order here must match the enum's.
const char* const face_files[] = {
    ASSETGEN_FONT_DIR "/DejaVuSans-Bold.ttf",
    ASSETGEN_FONT_DIR "/DejaVuSansCondensed-Bold.ttf",
    ASSETGEN_FONT_DIR "/DejaVuSans.ttf",
};

struct Fonts {
    FT_Library library = nullptr;
    FT_Face faces[3] = {};
    // Faces go before the library, because FT_Done_FreeType also destroys the faces that still
    // belong to it.
    ~Fonts() {
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

FT_Face face_of(Typeface face) {
    static Fonts fonts;
    if (!fonts.library && FT_Init_FreeType(&fonts.library) != 0) {
        std::fprintf(stderr, "skyframe-assetgen: FreeType cannot start\n");
        std::exit(1);
    }
    if (!fonts.faces[face] &&
        FT_New_Face(fonts.library, face_files[face], 0, &fonts.faces[face]) != 0) {
        std::fprintf(stderr,
                     "skyframe-assetgen: cannot read %s (install fonts-dejavu-core and "
                     "fonts-dejavu-extra)\n",
                     face_files[face]);
        std::exit(1);
    }
    return fonts.faces[face];
}
} // namespace

Mask text_mask(Typeface typeface, int pixel_size, const std::string& text, int spacing) {
    FT_Face face = face_of(typeface);
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixel_size);
    // Ink goes onto a generous scratch area around the baseline, then is cropped.
    const int margin = pixel_size * 2;
    const int baseline = margin + pixel_size;
    // At size 10 with two letters this gives 80 by 60 pixels with the baseline on row 30. Wide
    // spacing can carry ink past the edge, and such pixels are dropped below.
    int scratch_w = margin * 2 + (int)text.size() * pixel_size * 2;
    int scratch_h = margin * 2 + pixel_size * 2;
    std::vector<uint8_t> scratch((size_t)scratch_w * scratch_h, 0);
    int pen = margin;
    // Each byte is looked up as one character code, so only single-byte characters come out as
    // written. The unsigned type keeps codes above 127 from turning negative.
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = pen + g->bitmap_left + (int)col;
                const int y = baseline - g->bitmap_top + (int)row;
                if (x < 0 || y < 0 || x >= scratch_w || y >= scratch_h) continue;
                if (g->bitmap.buffer[row * g->bitmap.pitch + col] >= 128)
                    scratch[(size_t)y * scratch_w + x] = 1;
            }
        // The advance is in 64ths of a pixel; the shift drops the fraction, so 506 (7.9 pixels)
        // moves the pen by 7.
        pen += (int)(g->advance.x >> 6) + spacing;
    }
    int x0 = scratch_w, y0 = scratch_h, x1 = -1, y1 = -1;
    for (int y = 0; y < scratch_h; ++y)
        for (int x = 0; x < scratch_w; ++x)
            if (scratch[(size_t)y * scratch_w + x]) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
    Mask mask;
    // Without ink, as for an empty string, the mask stays 0 by 0 and its ink vector is empty.
    if (x1 < 0) return mask;
    mask.width = x1 - x0 + 1;
    mask.height = y1 - y0 + 1;
    mask.baseline = baseline - y0;
    mask.ink.resize((size_t)mask.width * mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.ink[(size_t)y * mask.width + x] = scratch[(size_t)(y + y0) * scratch_w + x + x0];
    return mask;
}

Mask fitted_text(Typeface face, const std::string& text, int width, int height, int spacing) {
    // Counts down and stops at the first fit. If sizes down to 5 are all too big, size 4 is
    // returned without a check and may overflow the box.
    for (int size = height * 2; size > 4; --size) {
        Mask m = text_mask(face, size, text, spacing);
        if (m.width <= width && m.height <= height) return m;
    }
    return text_mask(face, 4, text, spacing);
}

void draw_letters(Canvas& c, const Mask& mask, int x, int y, const LetterStyle& style) {
    auto ink = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < mask.width && j < mask.height &&
               mask.ink[(size_t)j * mask.width + i] != 0;
    };
    const int r = style.outline;
    for (int j = -r; j < mask.height + r; ++j)
        for (int i = -r; i < mask.width + r; ++i) {
            if (ink(i, j)) {
                // Scales the row to a band: with 12 rows and 6 bands, rows 0 and 1 take band 0 and
                // row 11 takes band 5. Only ink pixels get here, so the height is not zero.
                const int band = (int)((size_t)j * style.bands.size() / (size_t)mask.height);
                put(c, x + i, y + j, ink(i, j - 1) ? style.bands[band] : style.highlight);
                continue;
            }
            bool near = false;
            // The limit r * r + r rounds the outline's corners: at r = 1 it is 2 and diagonal
            // neighbours count, at r = 2 it is 6 and the offset (2, 2), with 8, does not. With r =
            // 0 there is no outline.
            for (int dj = -r; dj <= r && !near; ++dj)
                for (int di = -r; di <= r && !near; ++di)
                    near = di * di + dj * dj <= r * r + r && ink(i + di, j + dj);
            if (near) put(c, x + i, y + j, style.outline_index);
        }
}

void draw_letters_centred(Canvas& c, const Mask& mask, int x, int y, int w, int h,
                          const LetterStyle& style) {
    // Centres the ink alone, without the outline; an odd spare pixel goes to the right or the
    // bottom.
    draw_letters(c, mask, x + (w - mask.width) / 2, y + (h - mask.height) / 2, style);
}

LetterStyle cream_letters(int outline) {
    // The top band already uses the lightest cream, so the highlight has to be white to stand out.
    return {{CREAM + 7, CREAM + 6, CREAM + 5, CREAM + 5, CREAM + 4, CREAM + 3},
            C_WHITE,
            outline,
            C_INK};
}

LetterStyle gold_letters(int outline) {
    return {{GOLD + 6, GOLD + 5, GOLD + 5, GOLD + 4, GOLD + 4, GOLD + 3}, GOLD + 7, outline, C_INK};
}

LetterStyle green_letters(int outline) {
    return {{GREEN + 6, GREEN + 5, GREEN + 5, GREEN + 4, GREEN + 4, GREEN + 3},
            GREEN + 7,
            outline,
            C_INK};
}
