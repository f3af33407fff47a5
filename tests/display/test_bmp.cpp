/*
 * Builds small BMP files in memory, feeds them to bmp_decode and checks what comes back. Files
 * that must be accepted go through one table of cases, which compares the size and the decoded
 * colours and then frees the picture. Files that must be refused go through a second table, which
 * checks the result, the null colour pointer and the exact reason. A last picture of exactly 1024
 * x 1024 shows that the size limit itself is still accepted.
 */
#include "media/bmp_reader.h"
#include "tests/support/display_fixture.h"

#include <climits>

namespace {
// Decoded colours are 0x00BBGGRR with red in the low byte, so red is 0x0000FF here and not
// 0xFF0000.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

// The cases pass these 12 bytes to bmp_file in the place where palettized pictures pass their
// colour table.
std::vector<uint8_t> masks(uint32_t red, uint32_t green, uint32_t blue) {
    std::vector<uint8_t> b;
    put32(b, red);
    put32(b, green);
    put32(b, blue);
    return b;
}

// A header other than the 40-byte one: the old 12-byte core header with 3-byte colour entries,
// or a 124-byte one with the bit-field masks inside it.
std::vector<uint8_t> core_8bit() {
    std::vector<uint8_t> b{'B', 'M'};
    put32(b, 0);
    put32(b, 0);
    // The pixels start at byte 35: 14 of file header, 12 of core header and three 3-byte entries.
    // A core header has no colour count, so only this offset shows that the table stops after
    // three entries.
    put32(b, 14 + 12 + 9);
    put32(b, 12);
    put16(b, 2);
    put16(b, 2);
    put16(b, 1);
    put16(b, 8);
    // Entries are stored blue first, so the bytes 0, 0, 255 are red.
    b.insert(b.end(), {0, 0, 255, 0, 255, 0, 255, 0, 0}); // red, green, blue
    b.insert(b.end(), {2, 2, 0, 0, 0, 1, 0, 0});          // bottom row, top row
    return b;
}

std::vector<uint8_t> v5_bitfields() {
    // Without a table or pixels the file is just its 54 header bytes, so the insertion at 54 lands
    // at the end and the pixels can be appended after it.
    std::vector<uint8_t> b = bmp_file(2, 1, 32, 3, {}, {});
    // Grow the header to 124 bytes: masks at its offset 40, the rest zero.
    std::vector<uint8_t> rest(124 - 40, 0);
    const std::vector<uint8_t> m = masks(0x000000FF, 0x0000FF00, 0x00FF0000);
    std::copy(m.begin(), m.end(), rest.begin());
    b.insert(b.begin() + 54, rest.begin(), rest.end());
    // The header size and the pixel offset are four-byte little-endian fields. The new values, 124
    // and 138, fit in the low byte, so patching that byte alone is enough.
    b[14] = 124;
    const uint32_t offset = 14 + 124;
    b[10] = (uint8_t)offset;
    b.insert(b.end(), {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}); // red, then blue (R, G, B, X bytes)
    return b;
}
} // namespace

TEST(BmpReader, DecodesEveryDepthAndLayout) {
    const std::vector<uint8_t> rgb_table = table_of({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        // The height is compared with its sign: the top-down case expects -2, although its colours
        // are still listed from the top row.
        int32_t width, height;
        std::vector<uint32_t> colours; // top row first
    };
    // Table index 0 is red, 1 green and 2 blue. In the 1 bpp case the first stored byte, 0x40, is
    // the bottom row: bits 0100 give red, green, red, red. The second 5-5-5 pixel is 0x4104, with
    // channels 16, 8 and 4; scaled by 255/31 and rounded down they become 131, 65 and 32. An index
    // beyond the table decodes to 0, and pixels that the RLE8 runs skip take entry 0, here red.
    const Case cases[] = {
        {"1 bpp",
         bmp_file(4, 2, 1, 0, rgb_table, {0x40, 0, 0, 0, 0xB0, 0, 0, 0}, 2),
         4,
         2,
         {kGreen, kRed, kGreen, kGreen, kRed, kGreen, kRed, kRed}},
        {"4 bpp",
         bmp_file(4, 2, 4, 0, rgb_table, {0x22, 0x00, 0, 0, 0x01, 0x21, 0, 0}, 3),
         4,
         2,
         {kRed, kGreen, kBlue, kGreen, kBlue, kBlue, kRed, kRed}},
        {"8 bpp top-down",
         bmp_file(2, -2, 8, 0, rgb_table, {0, 1, 0, 0, 2, 2, 0, 0}, 3),
         2,
         -2,
         {kRed, kGreen, kBlue, kBlue}},
        {"8 bpp index beyond the table",
         bmp_file(1, 1, 8, 0, rgb_table, {7, 0, 0, 0}, 3),
         1,
         1,
         {0}},
        {"16 bpp 5-5-5",
         bmp_file(2, 1, 16, 0, {}, {0x00, 0x7C, 0x04, 0x41}),
         2,
         1,
         {kRed, 131u | 65u << 8 | 32u << 16}},
        {"16 bpp 5-6-5",
         bmp_file(2, 1, 16, 3, masks(0xF800, 0x07E0, 0x001F), {0xE0, 0x07, 0x1F, 0x00}),
         2,
         1,
         {kGreen, kBlue}},
        {"24 bpp",
         bmp_file(2, 1, 24, 0, {}, {0, 0, 255, 0x80, 0x80, 0x80, 0, 0}),
         2,
         1,
         {kRed, kGrey}},
        {"32 bpp",
         bmp_file(2, 1, 32, 0, {}, {255, 0, 0, 0xAA, 0, 255, 0, 0}),
         2,
         1,
         {kBlue, kGreen}},
        {"32 bpp masks R-G-B-X",
         bmp_file(1, 1, 32, 3, masks(0xFF, 0xFF00, 0xFF0000), {255, 0, 0, 0}),
         1,
         1,
         {kRed}},
        {"32 bpp masks in a 124-byte header", v5_bitfields(), 2, 1, {kRed, kBlue}},
        {"core header", core_8bit(), 2, 2, {kRed, kGreen, kBlue, kBlue}},
        // RLE8: a run of 3 blue, end of line; a delta right by one, an absolute run of
        // green, red, green (padded), end of picture.
        {"RLE8",
         bmp_file(4, 2, 8, 1, rgb_table, {3, 2, 0, 0, 0, 2, 1, 0, 0, 3, 1, 0, 1, 0, 0, 1}, 3),
         4,
         2,
         {kRed, kGreen, kRed, kGreen, kBlue, kBlue, kBlue, kRed}},
        // RLE4: a run of 4 alternating green, blue; end of line; absolute blue, red, blue.
        {"RLE4",
         bmp_file(4, 2, 4, 2, rgb_table, {4, 0x12, 0, 0, 0, 3, 0x20, 0x20, 0, 1}, 3),
         4,
         2,
         {kBlue, kRed, kBlue, kRed, kGreen, kBlue, kGreen, kBlue}},
    };
    for (const Case& c : cases) {
        BmpImage image;
        ASSERT_TRUE(bmp_decode(c.file.data(), c.file.size(), &image)) << c.what;
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.height) << c.what;
        // The expected list sets how many colours are copied. Width times height would not do,
        // because a top-down picture has a negative height.
        const std::vector<uint32_t> got(image.colours, image.colours + c.colours.size());
        EXPECT_EQ(got, c.colours) << c.what;
        bmp_free(&image);
    }
}

TEST(BmpReader, RejectsMalformedFiles) {
    const std::vector<uint8_t> table = table_of({{255, 0, 0}});
    // A 4 x 4 picture at 8 bpp needs 16 pixel bytes; dropping one leaves the last row a byte
    // short.
    std::vector<uint8_t> truncated = bmp_file(4, 4, 8, 0, table, std::vector<uint8_t>(16), 1);
    truncated.pop_back();
    std::vector<uint8_t> not_bm = bmp_file(1, 1, 24, 0, {}, {0, 0, 0, 0});
    not_bm[0] = 'X';
    std::vector<uint8_t> offset_beyond = bmp_file(1, 1, 24, 0, {}, {0, 0, 0, 0});
    // Bytes 10 and 11 are the low half of the pixel offset, which now points at least 65535 bytes
    // into a very short file.
    offset_beyond[10] = 0xFF;
    offset_beyond[11] = 0xFF;
    // An absolute run of three that ends the file: its pad byte lies beyond the end.
    std::vector<uint8_t> odd_run_at_end = bmp_file(4, 1, 8, 1, table, {0, 3, 0, 0, 0}, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* why;
    };
    // The reasons are compared as text, so rewording one in the reader means changing it here too.
    const char* const not_bmp = "not a BMP file";
    const char* const unsupported = "not a kind of BMP file this game reads";
    const char* const too_large = "picture too large";
    const char* const bad_runs = "broken run-length data";
    // Several cases sit just past a limit. 1024 x 1025 is 1,049,600 pixels, one row over the
    // 1,048,576 allowed for run-length data. INT_MIN has no positive counterpart in 32 bits, so
    // that height cannot simply be negated. The blue mask 0x001B is binary 11011, with a hole at
    // bit 2. The delta 0, 2, 0, 5 moves five rows up in a picture of one row.
    const Case cases[] = {
        {"empty", {}, not_bmp},
        {"not BM", not_bm, not_bmp},
        {"cut short", truncated, "cut short"},
        {"pixels beyond the file", offset_beyond, "cut short"},
        {"zero width", bmp_file(0, 1, 24, 0, {}, {0, 0, 0, 0}), not_bmp},
        {"zero height", bmp_file(1, 0, 24, 0, {}, {0, 0, 0, 0}), not_bmp},
        {"negative width", bmp_file(-4, 1, 24, 0, {}, std::vector<uint8_t>(16)), not_bmp},
        {"height of INT_MIN", bmp_file(1, INT_MIN, 24, 0, {}, {0, 0, 0, 0}), too_large},
        {"huge", bmp_file(100000, 100000, 8, 0, table, {0, 0, 0, 0}, 1), too_large},
        // A few bytes of runs may not claim more than a million pixels.
        {"RLE8 of 4096 x 4096", bmp_file(4096, 4096, 8, 1, table, {0, 1}, 1), too_large},
        {"RLE8 of 1024 x 1025", bmp_file(1024, 1025, 8, 1, table, {0, 1}, 1), too_large},
        {"7 bpp", bmp_file(1, 1, 7, 0, {}, {0, 0, 0, 0}), unsupported},
        {"JPEG inside", bmp_file(1, 1, 24, 4, {}, {0, 0, 0, 0}), unsupported},
        {"top-down RLE8", bmp_file(2, -1, 8, 1, table, {2, 0, 0, 1}, 1), unsupported},
        {"bit fields at 24 bpp", bmp_file(1, 1, 24, 3, masks(0xFF, 0xFF00, 0xFF0000), {0, 0, 0, 0}),
         unsupported},
        // A mask in two pieces would give channel values above 255.
        {"red mask in two pieces",
         bmp_file(1, 1, 32, 3, masks(0xF00F, 0xFF0000, 0xFF000000), {0xFF, 0xFF, 0, 0}),
         unsupported},
        {"16-bit blue mask with a gap",
         bmp_file(1, 1, 16, 3, masks(0x7C00, 0x03E0, 0x001B), {0xFF, 0x7F, 0, 0}), unsupported},
        {"RLE8 run past the row", bmp_file(2, 1, 8, 1, table, {3, 0, 0, 1}, 1), bad_runs},
        {"RLE8 delta past the picture", bmp_file(2, 1, 8, 1, table, {0, 2, 0, 5, 1, 0, 0, 1}, 1),
         bad_runs},
        {"RLE8 absolute run cut short", bmp_file(4, 1, 8, 1, table, {0, 4, 0, 0}, 1), bad_runs},
        {"RLE8 odd absolute run at the end", odd_run_at_end, bad_runs},
        {"RLE8 without an end", bmp_file(2, 1, 8, 1, table, {2, 0}, 1), bad_runs},
    };
    for (const Case& c : cases) {
        BmpImage image;
        const char* why = nullptr;
        EXPECT_FALSE(bmp_decode(c.file.data(), c.file.size(), &image, &why)) << c.what;
        // A refused file must leave no buffer behind, which is why this loop, unlike the one for
        // accepted files, has no bmp_free.
        EXPECT_EQ(image.colours, nullptr) << c.what;
        EXPECT_STREQ(why, c.why) << c.what;
    }
    // The largest picture taken: a million pixels.
    const std::vector<uint8_t> largest = bmp_file(1024, 1024, 8, 1, table, {0, 1}, 1);
    BmpImage image;
    ASSERT_TRUE(bmp_decode(largest.data(), largest.size(), &image));
    // The data is only the end-of-picture code, so no run writes a pixel. The last one is still
    // red, table entry 0, which shows that the untouched picture is filled right to its end.
    EXPECT_EQ(image.colours[1024 * 1024 - 1], kRed);
    bmp_free(&image);
}
