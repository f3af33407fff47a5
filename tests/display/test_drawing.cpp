#include "tests/support/display_fixture.h"

#include "media/fast_paths.h"

#include <climits>
#include <utility>
#include <vector>

namespace {
// Source pixels name their column (1 + column mod 250), so every drawn pixel shows where it
// came from; 0 is the cleared back buffer.
uint8_t column_mark(int column) {
    return (uint8_t)(1 + column % 250);
}

// Whether the back buffer holds exactly the source columns [from, to) of a column-marked
// sprite at screen columns [x0, x1) and rows [y0, y1), and 0 everywhere else.
::testing::AssertionResult shows_columns(int x0, int x1, int y0, int y1, int from, int to) {
    if (x1 - x0 != to - from)
        return ::testing::AssertionFailure() << "width " << x1 - x0 << " vs " << to - from;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const uint8_t want = inside ? column_mark(from + x - x0) : 0;
            int32_t pitch;
            const uint8_t got = back_buffer_pixels(&pitch)[(size_t)y * pitch + x];
            if (got != want)
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << "): " << (int)got << " not " << (int)want;
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult blank() {
    return shows_columns(0, 0, 0, 0, 0, 0);
}
} // namespace

TEST_F(DisplayTest, BlitSpriteClipsAtEachEdge) {
    struct Case {
        const char* what;
        int x, y, width;
        int x0, x1, y0, y1, from, to; // what shows: screen box and source columns
    };
    const Case cases[] = {
        {"inside", 100, 50, 48, 100, 148, 50, 98, 0, 48},
        {"left", -10, 50, 48, 0, 38, 50, 98, 10, 48},
        {"right", 600, 50, 48, 600, 640, 50, 98, 0, 40},
        {"top", 100, -20, 48, 100, 148, 0, 28, 0, 48},
        {"bottom", 100, 450, 48, 100, 148, 450, 480, 0, 48},
        {"top-left corner", -47, -47, 48, 0, 1, 0, 1, 47, 48},
        {"wide source left", -100, 0, 640, 0, 540, 0, 48, 100, 640},
        {"at the right edge", 640, 50, 48, 0, 0, 0, 0, 0, 0},
        {"wholly left", -48, 50, 48, 0, 0, 0, 0, 0, 0},
        {"at the bottom edge", 100, 480, 48, 0, 0, 0, 0, 0, 0},
        {"wholly above", 100, -48, 48, 0, 0, 0, 0, 0, 0},
        {"far off", INT_MIN, INT_MAX, 48, 0, 0, 0, 0, 0, 0},
    };
    SpriteSlot slot{};
    for (const Case& c : cases) {
        make_slot(&slot, c.width, 48, [](int x, int) { return column_mark(x); });
        fill_back(0);
        blit_sprite(c.x, c.y, &slot, 0, 0, c.width, 48);
        EXPECT_TRUE(shows_columns(c.x0, c.x1, c.y0, c.y1, c.from, c.to)) << c.what;
    }
    release_sprite(&slot);
}

TEST_F(DisplayTest, BlitSpriteRejectsSourcesOutsideTheBitmap) {
    SpriteSlot slot{};
    make_slot(&slot, 48, 48, [](int x, int) { return column_mark(x); });
    const int rects[][4] = {{0, 0, 49, 48}, {-1, 0, 47, 48}, {0, 0, 0, 48}, {10, 0, 5, 48}};
    for (const auto& r : rects) {
        fill_back(0);
        blit_sprite(100, 100, &slot, r[0], r[1], r[2], r[3]);
        EXPECT_TRUE(blank()) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
    }
    release_sprite(&slot);
    fill_back(0);
    blit_sprite(100, 100, &slot, 0, 0, 48, 48); // an empty slot draws nothing
    EXPECT_TRUE(blank());
}

TEST_F(DisplayTest, ColourKeyPixelsShowWhatWasBehind) {
    SpriteSlot slot{};
    // A checkerboard of key (7) and colour (9) pixels.
    make_slot(
        &slot, 4, 4, [](int x, int y) { return (uint8_t)((x + y) % 2 ? 7 : 9); }, 7);
    fill_back(3);
    blit_sprite(10, 10, &slot, 0, 0, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(back(10 + x, 10 + y), (x + y) % 2 ? 3 : 9);
    release_sprite(&slot);
}

TEST_F(DisplayTest, BlitScaledDoublesAndCutsAsTruncationGives) {
    struct Case {
        int x, y;
        int x0, x1, y0, y1, from, to; // screen box and source columns drawn
    };
    const Case cases[] = {
        {0, 0, 0, 640, 0, 480, 0, 320},  {10, 0, 10, 640, 0, 480, 0, 315},
        {5, 0, 5, 640, 0, 480, 0, 318},  {-5, 0, 0, 635, 0, 480, 2, 320},
        {0, -7, 0, 640, 0, 473, 0, 320},
    };
    SpriteSlot slot{};
    make_slot(&slot, 320, 240, [](int x, int y) { return (uint8_t)(1 + (x + y) % 250); });
    for (const Case& c : cases) {
        fill_back(0);
        blit_scaled(c.x, c.y, &slot, 2.0f, 2.0f, 0, 0, 320, 240);
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        // The drawn box, and its four corners from the source columns and rows expected.
        const int rows_from = c.y < 0 ? (-c.y) / 2 : 0;
        EXPECT_EQ(back(c.x0, c.y0), 1 + (c.from + rows_from) % 250);
        EXPECT_EQ(back(c.x1 - 1, c.y0), 1 + (c.to - 1 + rows_from) % 250);
        EXPECT_EQ(back(c.x1 - 1, c.y1 - 1), 1 + (c.to - 1 + 239) % 250);
        if (c.x0 > 0) {
            EXPECT_EQ(back(c.x0 - 1, 100), 0);
        }
        if (c.x1 < 640) {
            EXPECT_EQ(back(c.x1, 100), 0);
        }
        if (c.y1 < 480) {
            EXPECT_EQ(back(100, c.y1), 0);
        }
    }
    // The whole picture at (0, 0): each source pixel becomes a 2x2 block.
    fill_back(0);
    blit_scaled(0, 0, &slot, 2.0f, 2.0f, 0, 0, 320, 240);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 3)
            ASSERT_EQ(back(x, y), 1 + (x / 2 + y / 2) % 250);
    // Wholly off the screen, or with a factor of zero: nothing.
    fill_back(0);
    blit_scaled(640, 0, &slot, 2.0f, 2.0f, 0, 0, 320, 240);
    blit_scaled(-640, 0, &slot, 2.0f, 2.0f, 0, 0, 320, 240);
    blit_scaled(0, 0, &slot, 0.0f, 2.0f, 0, 0, 320, 240);
    EXPECT_TRUE(blank());
    release_sprite(&slot);
}

// The background's grid is drawn row by row across all its squares at once; it must leave the
// screen as a copy of each square would, key pixels and clipped edges included.
TEST_F(DisplayTest, AGridDrawsWhatACopyOfEachSquareDraws) {
    SpriteSlot under{}, keyed{}, key_free{};
    make_slot(&under, 640, 480, [](int x, int y) { return (uint8_t)(1 + (x * 3 + y * 5) % 200); });
    // Rows 0 to 9 hold key pixels (7) here and there; the rest are opaque.
    make_slot(
        &keyed, 40, 40,
        [](int x, int y) { return (uint8_t)(y < 10 && (x + y) % 3 == 0 ? 7 : 210 + (x ^ y) % 40); },
        7);
    make_slot(
        &key_free, 64, 40, [](int x, int y) { return (uint8_t)(100 + (x * 5 ^ y * 3) % 90); }, 7);
    struct Case {
        int x, y, w, h, columns, rows;
    };
    const Case cases[] = {
        {0, 0, 40, 40, 16, 12}, // the screen, as the map draws it
        {5, 7, 40, 40, 3, 2},
        {0, 0, 40, 12, 5, 3},
        {7, 3, 11, 9, 6, 4}, // parts of the square
        {600, 0, 40, 40, 2, 2},
        {-10, -20, 40, 40, 2, 2}, // over the edges
        {0, 0, 41, 40, 2, 2},     // more than the sprite
        // As wide as the screen, so that the bands lie end to end in the back buffer.
        {0, 100, 40, 40, 16, 3},
        {0, 7, 64, 7, 10, 5},
        {0, 0, 40, 13, 16, 1},
        {0, 473, 64, 7, 10, 1},
    };
    for (SpriteSlot* square : {&keyed, &key_free})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h
                                            << (square == &keyed ? " keyed" : " key-free"));
            blit_sprite(0, 0, &under, 0, 0, 640, 480);
            blit_sprite_grid(c.x, c.y, square, c.w, c.h, c.columns, c.rows);
            std::vector<uint8_t> grid;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    grid.push_back(back(x, y));
            blit_sprite(0, 0, &under, 0, 0, 640, 480);
            for (int i = 0; i < c.columns; ++i)
                for (int j = 0; j < c.rows; ++j)
                    blit_sprite(c.x + i * c.w, c.y + j * c.h, square, 0, 0, c.w, c.h);
            int differ = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    differ += grid[(size_t)y * 640 + x] != back(x, y);
            EXPECT_EQ(differ, 0);
        }
    release_sprite(&under);
    release_sprite(&keyed);
    release_sprite(&key_free);
}

// A clear is carried out when the frame is first drawn in or read, and left out when the
// background's grid covers the screen; every pixel must still be what clearing at once gives.
TEST_F(DisplayTest, AClearShowsWhereverNothingCoversIt) {
    SpriteSlot opaque{}, keyed{};
    make_slot(&opaque, 40, 40, [](int x, int y) { return (uint8_t)(100 + (x + y) % 20); });
    make_slot(
        &keyed, 40, 40, [](int x, int y) { return (uint8_t)(x == 5 && y == 5 ? 7 : 150); }, 7);
    auto clear_with = [](uint8_t value) {
        g_fill_value = value;
        clear_back_buffer();
        g_fill_value = 0;
    };
    clear_with(9);
    blit_sprite_grid(0, 0, &opaque, 40, 40, 16, 12);
    EXPECT_EQ(back(0, 0), 100);
    EXPECT_EQ(back(639, 479), 100 + (39 + 39) % 20);
    // Key pixels show the fill under them.
    clear_with(9);
    blit_sprite_grid(0, 0, &keyed, 40, 40, 16, 12);
    EXPECT_EQ(back(5, 5), 9);
    EXPECT_EQ(back(45, 45), 9);
    EXPECT_EQ(back(0, 0), 150);
    // A grid over part of the screen, and a sprite: the fill around them.
    clear_with(9);
    blit_sprite_grid(40, 40, &opaque, 40, 40, 2, 2);
    blit_sprite(300, 300, &opaque, 0, 0, 40, 40);
    EXPECT_EQ(back(0, 0), 9);
    EXPECT_EQ(back(40, 40), 100);
    EXPECT_EQ(back(300, 300), 100);
    EXPECT_EQ(back(299, 300), 9);
    // The last of two clears; a clear after the grid in the same frame.
    clear_with(12);
    clear_with(13);
    EXPECT_EQ(back(0, 0), 13);
    clear_with(9);
    blit_sprite_grid(0, 0, &opaque, 40, 40, 16, 12);
    clear_with(14);
    EXPECT_EQ(back(320, 240), 14);
    // A clear that nothing draws over reaches the screen.
    clear_with(11);
    present_frame();
    const Rgb want = display_palette_entry(11);
    EXPECT_EQ(headless_screen_pixels()[0],
              (uint32_t)want.red << 16 | (uint32_t)want.green << 8 | want.blue);
    release_sprite(&opaque);
    release_sprite(&keyed);
}

// A stretch drawn again comes from a copy kept of the last one: it must still show what lies
// under its key pixels now, and follow a new key, another rectangle and another picture.
TEST_F(DisplayTest, AStretchDrawnAgainFollowsTheBackgroundTheKeyAndThePicture) {
    SpriteSlot slot{};
    // Columns 0 and 1 of each 4 hold the key 7; the rest their column number + 20.
    auto picture = [](int x, int) { return (uint8_t)(x % 4 < 2 ? 7 : 20 + x); };
    make_slot(&slot, 8, 4, picture, 7);
    // The pixel at screen x 4 is source column 2 (opaque), at x 0 column 0 (the key).
    auto draw = [&](uint8_t under, SurfaceRect from) {
        fill_back(under);
        blit_scaled(0, 0, &slot, 2.0f, 2.0f, from.left, from.top, from.right, from.bottom);
    };
    draw(3, {0, 0, 8, 4});
    EXPECT_EQ(back(0, 0), 3);
    EXPECT_EQ(back(4, 0), 22);
    draw(5, {0, 0, 8, 4});
    EXPECT_EQ(back(0, 0), 5) << "the key shows the background of this frame";
    EXPECT_EQ(back(4, 0), 22);
    // A new key: column 2's colour is now the transparent one.
    surface_set_color_key(slot.surface, 22);
    draw(5, {0, 0, 8, 4});
    EXPECT_EQ(back(0, 0), 7);
    EXPECT_EQ(back(4, 0), 5);
    // Another rectangle of the same picture: from column 3 on.
    draw(5, {3, 0, 8, 4});
    EXPECT_EQ(back(0, 0), 23);
    // Another picture in the slot, perhaps at the same address.
    make_slot(
        &slot, 8, 4, [](int, int) { return (uint8_t)40; }, 7);
    draw(5, {0, 0, 8, 4});
    EXPECT_EQ(back(0, 0), 40);
    release_sprite(&slot);
}

// A screen-wide grid drawn again comes from a band kept of the last one: it must follow another
// picture in the slot, another rectangle and a new key.
TEST_F(DisplayTest, AGridDrawnAgainFollowsThePictureTheRectangleAndTheKey) {
    SpriteSlot slot{};
    make_slot(
        &slot, 40, 40, [](int x, int y) { return (uint8_t)(20 + x + y); }, 7);
    auto grid = [&](uint8_t under, int h, int rows) {
        fill_back(under);
        blit_sprite_grid(0, 0, &slot, 40, h, 16, rows);
    };
    grid(3, 40, 12);
    grid(3, 40, 12);
    EXPECT_EQ(back(41, 42), 20 + 1 + 2);
    EXPECT_EQ(back(639, 479), 20 + 39 + 39);
    // Another picture in the slot, perhaps at the same address.
    make_slot(
        &slot, 40, 40, [](int x, int y) { return (uint8_t)(100 + x - y / 2); }, 7);
    grid(3, 40, 12);
    EXPECT_EQ(back(41, 42), 100 + 1 - 1);
    // Another rectangle: the top 20 rows, twice as many bands.
    grid(3, 20, 24);
    EXPECT_EQ(back(0, 20), 100);
    EXPECT_EQ(back(0, 479), 100 - 9);
    // A new key that the picture holds: the background shows through it.
    surface_set_color_key(slot.surface, 100);
    grid(3, 40, 12);
    EXPECT_EQ(back(0, 0), 3);
    EXPECT_EQ(back(1, 0), 101);
    release_sprite(&slot);
}

namespace {
// A glyph sheet of 10 x 4 cells of 30x30, each filled with its glyph number + 1, and a digit
// strip of 40x54 cells filled with digit + 1.
void make_glyph_sheet(SpriteSlot* slot) {
    make_slot(slot, 300, 120, [](int x, int y) { return (uint8_t)(1 + x / 30 + 10 * (y / 30)); });
}
void make_digit_strip(SpriteSlot* slot) {
    make_slot(slot, 400, 54, [](int x, int) { return (uint8_t)(1 + x / 40); });
}

// What each cell of a line shows: the glyph or digit number, or -1 for a blank cell. Each cell
// must be filled whole or not at all.
std::vector<int> cells_drawn(int x, int y, int cell_width, int cell_height, int cells) {
    std::vector<int> out;
    for (int i = 0; i < cells; ++i) {
        const int left = x + cell_width * i;
        const int v = back(left, y);
        for (int cy = 0; cy < cell_height; ++cy)
            for (int cx = 0; cx < cell_width; ++cx)
                if (back(left + cx, y + cy) != v) return {-100 - i};
        out.push_back(v == 0 ? -1 : v - 1);
    }
    if (back(x + cell_width * cells, y) != 0) out.push_back(-200); // nothing beyond the line
    return out;
}
} // namespace

TEST_F(DisplayTest, DrawTextGlyphsAndBlanks) {
    struct Case {
        const char* text;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"MISS!!", {22, 18, 28, 28, 36, 36}},
        {"TIME OVER!", {29, 18, 22, 14, -1, 24, 31, 14, 27, 36}},
        {"CONTINUE?", {12, 24, 23, 29, 18, 23, 30, 14, 37}},
        {"09az", {0, 9, 10, 35}},
        {"AZ.+", {10, 35, 38, 39}},
        // Characters the sheet does not hold, 0x80 and up among them: blank, and the pen moves on.
        {"_/:@[`{\x80\xff\x7f", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"", {}},
    };
    SpriteSlot font{};
    make_glyph_sheet(&font);
    for (const Case& c : cases) {
        fill_back(0);
        draw_text(20, 100, c.text, &font);
        EXPECT_EQ(cells_drawn(20, 100, 30, 30, (int)c.cells.size()), c.cells) << c.text;
    }
    // The pen starts off the screen and the line comes in from the left.
    fill_back(0);
    draw_text(-45, 0, "123", &font);
    EXPECT_EQ(back(0, 0), 1 + 2); // the right half of "2"
    EXPECT_EQ(back(15, 0), 1 + 3);
    EXPECT_EQ(back(45, 0), 0);
    release_sprite(&font);
}

TEST_F(DisplayTest, DrawNumberDigitSequences) {
    struct Case {
        int value, digits;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {7, 3, {0, 0, 7}},
        {345, 2, {4, 5}},
        {345, 0, {}},
        {345, -1, {}},
        {0, 1, {0}},
        {-5, 2, {0, -1}},
        {-345, 3, {-1, -1, -1}},
        {INT_MAX, 12, {0, 0, 2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
        {INT_MIN, 11, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    SpriteSlot digits{};
    make_digit_strip(&digits);
    for (const Case& c : cases) {
        fill_back(0);
        draw_number(0, 300, 40, 54, c.digits, c.value, &digits);
        EXPECT_EQ(cells_drawn(0, 300, 40, 54, (int)c.cells.size()), c.cells)
            << c.value << " with " << c.digits << " digits";
    }
    release_sprite(&digits);
}

TEST_F(DisplayTest, ClearFillsWithTheLowByteOfTheFillValue) {
    for (uint32_t fill : {0xFFFFFFu, 0x12345u, 0u}) {
        g_fill_value = fill;
        clear_back_buffer();
        EXPECT_EQ(back(0, 0), fill & 0xFF);
        EXPECT_EQ(back(639, 479), fill & 0xFF);
    }
}

// Every fast path draws the pixels of the plain copies: a frame of what the game draws (a clear,
// a grid over the screen and one over part of it, a stretch twice, keyed sprites of the widths
// the copies treat apart and a wide one of few runs, text) with all paths, then with each off
// alone and with none, and the frame converted for the screen.
TEST_F(DisplayTest, EveryFastPathDrawsWhatThePlainCopiesDraw) {
    SpriteSlot back_square{}, stretched{}, glyphs{}, wide{};
    make_slot(
        &back_square, 40, 40, [](int x, int y) { return (uint8_t)(20 + (x * 3 ^ y)); }, 7);
    make_slot(
        &stretched, 320, 240, [](int x, int y) { return (uint8_t)((x + y) % 9 == 0 ? 7 : x ^ y); },
        7);
    make_slot(
        &glyphs, 300, 120,
        [](int x, int y) { return (uint8_t)((x * y) % 5 == 0 ? 7 : 90 + x % 30); }, 7);
    make_slot(
        &wide, 230, 80, [](int x, int y) { return (uint8_t)(x % 50 < 20 ? 7 : 150 + y % 40); }, 7);
    auto frame = [&] {
        fill_back(3);
        blit_sprite_grid(0, 0, &back_square, 40, 40, 16, 12);
        blit_scaled(0, 0, &stretched, 2.0f, 2.0f, 0, 0, 320, 240);
        blit_scaled(0, 0, &stretched, 2.0f, 2.0f, 0, 0, 320, 240);
        fill_back(4);
        blit_sprite_grid(13, 17, &back_square, 40, 40, 5, 3);
        for (int w : {30, 40, 48, 8, 100})
            blit_sprite(w * 3, 300 + w, &glyphs, 0, 0, w, 30);
        blit_sprite(-5, 400, &wide, 0, 0, 230, 80);
        draw_text(200, 200, "SKY_FRAME", &glyphs);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                pixels.push_back(back(x, y));
        present_frame();
        const uint32_t* screen = headless_screen_pixels();
        return std::make_pair(pixels, std::vector<uint32_t>(screen, screen + 640 * 480));
    };
    for (int i = 0; i < 256; ++i)
        set_palette_entry(i, i, 255 - i, i * 7 % 256);
    const auto want = frame();
    std::vector<uint32_t> path_sets = {0};
    for (uint32_t off = 1; off < FAST_ALL; off <<= 1)
        path_sets.push_back(FAST_ALL & ~off);
    for (uint32_t paths : path_sets) {
        SCOPED_TRACE(testing::Message() << "fast paths " << paths);
        surface_use_fast_paths(paths);
        EXPECT_TRUE(frame() == want);
    }
    surface_use_fast_paths(FAST_ALL);
    for (SpriteSlot* slot : {&back_square, &stretched, &glyphs, &wide})
        release_sprite(slot);
}
