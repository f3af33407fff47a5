/*
 * Writes small BMP files, loads them and checks which palette index each pixel gets, then follows
 * some indices to the back buffer and the presented screen. Two sets of colours are at work: those
 * of the palette file loaded last decide how a bitmap is mapped, while the live entries decide
 * what colour an index shows at the next present. A picture goes from load_sprite into a
 * SpriteSlot, is read with surface_pixel or blitted, and ends with release_sprite. The cache tests
 * load one path repeatedly to tell a kept load from a fresh read.
 */
#include "tests/support/display_fixture.h"

#include "platform/data_file.h"

#include <cstring>

namespace {
// Colours and the test palette's index for each: exact entries, a tie between entries 100 and
// 101 (the first wins), a nearest entry, magenta, black and white.
struct Mapping {
    Rgb colour;
    uint8_t index;
};
const Mapping kMappings[] = {
    {{100, 50, 155}, 100}, {{101, 50, 155}, 100},  {{103, 52, 150}, 104}, {{255, 0, 255}, 200},
    {{0, 0, 0}, 0},        {{255, 255, 255}, 255}, {{250, 0, 250}, 200},
};
// Also the width of the bitmaps in the mapping test: one column for each of the 7 mappings, so a
// new row in the table widens them by itself.
constexpr int kMappingCount = sizeof kMappings / sizeof kMappings[0];

std::vector<Rgb> mapping_colours() {
    std::vector<Rgb> c;
    for (const Mapping& m : kMappings)
        c.push_back(m.colour);
    return c;
}

// Rows are pitch bytes apart, which may be more than the width. Nothing is checked here: the slot
// must hold a surface and x and y must lie inside it.
uint8_t surface_pixel(const SpriteSlot& slot, int x, int y) {
    return slot.surface->pixels[(size_t)y * slot.surface->pitch + x];
}

bool same(Rgb a, Rgb b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
} // namespace

TEST_F(DisplayTest, LoadSpriteMapsColoursThroughThePaletteFile) {
    const std::vector<Rgb> colours = mapping_colours();
    // The 8-bit file stores x itself and has the seven colours as its own table, so a raw copy of
    // its bytes would fail: column 3 holds 3, whose colour is magenta, and must become 200.
    write("eight.bmp", bmp_8bit(kMappingCount, 2, colours, [](int x, int) { return (uint8_t)x; }));
    write("true.bmp", bmp_24bit(kMappingCount, 2, [&](int x, int) { return colours[x]; }));
    for (const char* name : {"eight.bmp", "true.bmp"}) {
        SpriteSlot slot{};
        ASSERT_TRUE(load_sprite(&slot, path(name).c_str())) << name;
        EXPECT_EQ(slot.width, (uint32_t)kMappingCount);
        EXPECT_EQ(slot.height, 2u);
        EXPECT_GE(slot.pitch, kMappingCount);
        EXPECT_STREQ(slot.path, path(name).c_str());
        // The slot keeps the key as an RGB colour, the surface as the palette index that colour
        // maps to.
        EXPECT_EQ(slot.color_key, 0xFF00FFu);
        EXPECT_EQ(slot.surface->color_key, 200u);
        for (int x = 0; x < kMappingCount; ++x)
            EXPECT_EQ(surface_pixel(slot, x, 1), kMappings[x].index) << name << " column " << x;
        release_sprite(&slot);
        EXPECT_EQ(slot.surface, nullptr);
    }
}

TEST_F(DisplayTest, LivePaletteChangesLeaveTheMappingAlone) {
    // The game turns entries 90 and 91 black and blue between loads.
    set_palette_entry(100, 0, 0, 0);
    // Entry 90 now shows the bitmap's exact colour and entry 100 no longer does, so mapping
    // through the live entries would give 90 instead of 100.
    set_palette_entry(90, 100, 50, 155);
    write("one.bmp", bmp_24bit(1, 1, [](int, int) { return Rgb{100, 50, 155}; }));
    SpriteSlot slot{};
    ASSERT_TRUE(load_sprite(&slot, path("one.bmp").c_str()));
    EXPECT_EQ(surface_pixel(slot, 0, 0), 100);
    EXPECT_EQ(color_to_pixel(slot.surface, 0x000000), 0u);
    release_sprite(&slot);
}

TEST_F(DisplayTest, TheFirstOfTwoEqualEntriesWins) {
    std::vector<Rgb> palette = test_palette();
    // Entries 50 and 60 now hold one colour, so both match the bitmap exactly and only the search
    // order decides between them.
    palette[60] = palette[50];
    write("dup.bmp", palette_file(palette));
    ASSERT_TRUE(load_palette(path("dup.bmp").c_str()));
    write("one.bmp", bmp_24bit(1, 1, [&](int, int) { return palette[50]; }));
    SpriteSlot slot{};
    ASSERT_TRUE(load_sprite(&slot, path("one.bmp").c_str()));
    EXPECT_EQ(surface_pixel(slot, 0, 0), 50);
    release_sprite(&slot);
}

TEST_F(DisplayTest, WideBitmapsKeepTheirLeft640Columns) {
    write("wide.bmp",
          bmp_8bit(800, 3, test_palette(), [](int x, int) { return (uint8_t)(x % 199); }));
    SpriteSlot slot{};
    ASSERT_TRUE(load_sprite(&slot, path("wide.bmp").c_str()));
    EXPECT_EQ(slot.width, 640u);
    EXPECT_EQ(slot.height, 3u);
    // Samples 18 columns from 0 to 629. The file's colour table is the palette itself, so an index
    // comes through unchanged: column 629 holds 629 % 199 = 32.
    for (int x = 0; x < 640; x += 37)
        EXPECT_EQ(surface_pixel(slot, x, 2), x % 199);
    release_sprite(&slot);
}

TEST_F(DisplayTest, NegativeHeightIsATopDownBitmapOfTheAbsoluteHeight) {
    // In a BMP a negative height means that the top row is stored first. Row y holds 10 + y, so
    // reading the rows bottom-up would give 14 instead of 10 in row 0.
    write("down.bmp",
          bmp_8bit(2, -5, test_palette(), [](int, int y) { return (uint8_t)(10 + y); }));
    SpriteSlot slot{};
    ASSERT_TRUE(load_sprite(&slot, path("down.bmp").c_str()));
    EXPECT_EQ(slot.height, 5u);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(surface_pixel(slot, 1, y), 10 + y);
    release_sprite(&slot);
}

TEST_F(DisplayTest, AFailedLoadIsSilentAndLeavesTheSlotEmpty) {
    write("good.bmp", bmp_24bit(4, 4, [](int, int) { return Rgb{1, 2, 3}; }));
    write("junk.bmp", {'B', 'M', 1, 2, 3});
    // The file name alone is 304 characters, beyond the 255 that common file systems allow.
    const std::string too_long = path(std::string(300, 'x') + ".bmp");
    for (const std::string& p : {path("missing.bmp"), path("junk.bmp"), too_long}) {
        SpriteSlot slot{};
        // A slot that held a picture is emptied, not left with a stale surface.
        ASSERT_TRUE(load_sprite(&slot, path("good.bmp").c_str()));
        EXPECT_FALSE(load_sprite(&slot, p.c_str())) << p;
        // With the surface already null, the slot needs no release_sprite after the failed load.
        EXPECT_EQ(slot.surface, nullptr);
    }
    EXPECT_TRUE(headless_message_boxes().empty());
}

TEST_F(DisplayTest, MagentaIsTransparentAndTheProbeLeavesTheBitmapAlone) {
    // Magenta everywhere but the top-left pixel and the bottom row.
    write("keyed.bmp", bmp_24bit(3, 3, [](int x, int y) {
              // The conditional binds last, so four pixels are opaque (the corner and the three of
              // row 2) and the other five are magenta.
              return (x == 0 && y == 0) || y == 2 ? Rgb{100, 50, 155} : Rgb{255, 0, 255};
          }));
    SpriteSlot slot{};
    ASSERT_TRUE(load_sprite(&slot, path("keyed.bmp").c_str()));
    EXPECT_EQ(surface_pixel(slot, 0, 0), 100);
    set_color_key(&slot, 0xFF00FF);
    EXPECT_EQ(color_to_pixel(slot.surface, 0xFF00FF), 200u);
    // Read once before and once after the key is set and looked up: a lookup that tries the colour
    // out on the surface must put the pixel back.
    EXPECT_EQ(surface_pixel(slot, 0, 0), 100);

    // The background differs from both indices in the sprite, 100 and 200, so a 7 in the result
    // means the pixel was skipped.
    fill_back(7);
    blit_sprite(10, 10, &slot, 0, 0, 3, 3);
    const uint8_t want[3][3] = {{100, 7, 7}, {7, 7, 7}, {100, 100, 100}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back(10 + x, 10 + y), want[y][x]) << x << "," << y;
    // Without a surface the answer is a value that no 8-bit pixel can have.
    EXPECT_EQ(color_to_pixel(nullptr, 0xFF00FF), 0xFFFFFFFFu);
    release_sprite(&slot);
}

TEST_F(DisplayTest, SetPaletteEntryChangesOneEntryFromTheNextPresent) {
    const std::vector<Rgb> before = test_palette();
    fill_back(90);
    present_frame();
    ASSERT_EQ(headless_screen_pixels()[0], 90u << 16 | 45u << 8 | 165u);
    set_palette_entry(90, 0, 128, 255);
    // Only the low byte of each intensity counts.
    set_palette_entry(91, 0x1FF, 0x100, 0x280);
    // The screen still shows the old colour, because a changed entry reaches it only with the next
    // present_frame.
    EXPECT_EQ(headless_screen_pixels()[0], 90u << 16 | 45u << 8 | 165u);
    present_frame();
    EXPECT_EQ(headless_screen_pixels()[0], 0x0080FFu);
    for (int i = 0; i < 256; ++i) {
        // Entry 91 was given 0x1FF, 0x100 and 0x280, whose low bytes are 255, 0 and 128.
        const Rgb want = i == 90 ? Rgb{0, 128, 255} : i == 91 ? Rgb{255, 0, 128} : before[i];
        EXPECT_TRUE(same(display_palette_entry(i), want)) << "entry " << i;
    }
    set_palette_entry(256, 1, 1, 1); // out of range: ignored
    set_palette_entry(-1, 1, 1, 1);
    // Entries 255 and 0 are where 256 and -1 would land if they were clamped, or the other way
    // round if they were wrapped to a byte.
    EXPECT_TRUE(same(display_palette_entry(255), before[255]));
    EXPECT_TRUE(same(display_palette_entry(0), before[0]));
}

TEST_F(DisplayTest, LoadingThePaletteAgainReplacesItWhole) {
    // A live change made before the load must not survive it: entry 90 has to come out as the new
    // file's {165, 90, 7}.
    set_palette_entry(90, 1, 2, 3);
    std::vector<Rgb> second(256);
    for (int i = 0; i < 256; ++i)
        second[i] = Rgb{(uint8_t)(255 - i), (uint8_t)i, 7};
    write("second.bmp", palette_file(second));
    ASSERT_TRUE(load_palette(path("second.bmp").c_str()));
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(same(display_palette_entry(i), second[i])) << i;
    // The mapping follows the new file too.
    write("one.bmp", bmp_24bit(1, 1, [](int, int) { return Rgb{245, 10, 7}; }));
    SpriteSlot slot{};
    ASSERT_TRUE(load_sprite(&slot, path("one.bmp").c_str()));
    EXPECT_EQ(surface_pixel(slot, 0, 0), 10);
    release_sprite(&slot);
    fill_back(10);
    present_frame();
    // The last pixel of the frame is checked, so the fill and the present must reach its end.
    // Entry 10 of the new file is {255 - 10, 10, 7}.
    EXPECT_EQ(headless_screen_pixels()[640 * 480 - 1], 245u << 16 | 10u << 8 | 7u);
}

TEST_F(DisplayTest, AShortPaletteFileLeavesTheMissingEntriesBlack) {
    std::vector<uint8_t> file = palette_file(test_palette());
    // That is 54 bytes of headers, ten whole 4-byte entries and two bytes of entry 10, 96 in all.
    // Entry 10 must be black too, not coloured from its half.
    file.resize(54 + 4 * 10 + 2); // ten entries and a half
    write("short.bmp", file);
    ASSERT_TRUE(load_palette(path("short.bmp").c_str()));
    EXPECT_TRUE(same(display_palette_entry(9), test_palette()[9]));
    for (int i = 10; i < 256; ++i)
        EXPECT_TRUE(same(display_palette_entry(i), Rgb{0, 0, 0})) << i;

    EXPECT_TRUE(headless_message_boxes().empty());
}

// Only an 8-bit BMP file with a colour table is a palette; anything else is refused with a line
// on standard error and leaves the palette as it was.
TEST_F(DisplayTest, AnythingButAnEightBitBmpWithAColourTableLeavesThePaletteAsItWas) {
    std::vector<uint8_t> headers_only = palette_file(test_palette());
    // Exactly the 14-byte file header and the 40-byte info header stay, so the file still claims 8
    // bits but has no table.
    headers_only.resize(54);
    std::filesystem::create_directory(path("folder.bmp"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // none: the name is no file, or a folder
        const char* reason;
    };
    const Case cases[] = {
        {"missing.bmp", {}, "cannot open: No such file or directory"},
        {"folder.bmp", {}, "is a directory"},
        {"empty.bmp", {}, "not a BMP file"},
        {"tiny.bmp", {'B', 'M'}, "not an 8-bit BMP file with a colour table"},
        {"text.bmp", {'h', 'e', 'l', 'l', 'o'}, "not a BMP file"},
        {"rgb.bmp",
         bmp_24bit(16, 16,
                   [](int, int) {
                       return Rgb{1, 2, 3};
                   }),
         "not an 8-bit BMP file with a colour table"},
        {"no-table.bmp", headers_only, "not an 8-bit BMP file with a colour table"},
    };
    forget_load_failures();
    // A marker colour: a refused file that reset or partly replaced the palette would wipe it out.
    set_palette_entry(9, 1, 2, 3);
    for (const Case& c : cases) {
        // Comparing with a std::string compares the text, not the pointers. These two names are
        // not written, since one must stay absent and the other is a folder.
        if (c.name != std::string("missing.bmp") && c.name != std::string("folder.bmp"))
            write(c.name, c.bytes);
        // Only one capture can be open at a time, so each case must fetch its text before the next
        // begins.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_palette(path(c.name).c_str())) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "skyframe: " + path(c.name) + ": " + c.reason + "\n");
        EXPECT_TRUE(same(display_palette_entry(9), Rgb{1, 2, 3})) << c.name;
    }
    EXPECT_TRUE(headless_message_boxes().empty());
}

// Loads kept from one stage to the next: a file is known by its path, size, modification time
// and file number, and mapped through the palette file's colours of its load.
class SpriteCacheTest : public DisplayTest {
  protected:
    // A one-pixel bitmap of a palette entry's colour.
    void write_entry(const std::string& name, int entry) {
        // Such files have the same size whatever the entry, so size cannot tell two of them apart,
        // and the index loaded back names the entry that was written.
        const Rgb colour = test_palette()[entry];
        write(name, bmp_24bit(1, 1, [=](int, int) { return colour; }));
    }
    int loaded_pixel(const std::string& name) {
        SpriteSlot slot{};
        // Failure gives -1, which no pixel can be, so tests can compare the result directly.
        if (!load_sprite(&slot, path(name).c_str())) return -1;
        const int pixel = surface_pixel(slot, 0, 0);
        release_sprite(&slot);
        return pixel;
    }
    void set_modified(const std::string& name, std::filesystem::file_time_type when) {
        std::filesystem::last_write_time(path(name), when);
    }
};

TEST_F(SpriteCacheTest, AFileWrittenAgainBetweenLoadsIsReadAgain) {
    write_entry("one.bmp", 10);
    ASSERT_EQ(loaded_pixel("one.bmp"), 10);
    const auto written = std::filesystem::last_write_time(path("one.bmp"));
    // The same size, written again: file times are coarse, so the test moves it on itself.
    write_entry("one.bmp", 20);
    set_modified("one.bmp", written + std::chrono::seconds(1));
    EXPECT_EQ(loaded_pixel("one.bmp"), 20);
    // Another file put in its place under the old time.
    write_entry("other.bmp", 30);
    set_modified("other.bmp", written + std::chrono::seconds(1));
    // The rename carries over the other file's time and file number. Size and time equal those of
    // the file it replaces, and both files existed at once, so only the file number differs.
    std::filesystem::rename(path("other.bmp"), path("one.bmp"));
    EXPECT_EQ(loaded_pixel("one.bmp"), 30);
    // Gone: the load fails, as it always did.
    std::filesystem::remove(path("one.bmp"));
    EXPECT_EQ(loaded_pixel("one.bmp"), -1);
}

TEST_F(SpriteCacheTest, AnUnchangedFileIsNotReadAgain) {
    write_entry("one.bmp", 10);
    const auto written = std::filesystem::last_write_time(path("one.bmp"));
    ASSERT_EQ(loaded_pixel("one.bmp"), 10);
    // Other bytes in place with the size and time it had: the load keeps the first pixels.
    write_entry("one.bmp", 20);
    set_modified("one.bmp", written);
    // The file now holds entry 20's colour, so getting 10 shows that its bytes were not read.
    EXPECT_EQ(loaded_pixel("one.bmp"), 10);
}

TEST_F(SpriteCacheTest, APaletteFileWithOtherColoursMapsTheBitmapAgain) {
    write_entry("one.bmp", 10);
    ASSERT_EQ(loaded_pixel("one.bmp"), 10);
    std::vector<Rgb> moved = test_palette();
    std::swap(moved[10], moved[11]);
    write("moved.bmp", palette_file(moved));
    ASSERT_TRUE(load_palette(path("moved.bmp").c_str()));
    // The bitmap is untouched, but its colour has moved from entry 10 to 11. A load kept by file
    // alone would still answer 10.
    EXPECT_EQ(loaded_pixel("one.bmp"), 11);
}

TEST_F(SpriteCacheTest, MoreFilesThanItKeepsAllLoadTheirOwnPixels) {
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 40; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%d.bmp", i);
            // Written in the first round only, so the second meets unchanged files, and each must
            // give its own index whether its load was kept or dropped.
            if (round == 0) write_entry(name, i);
            EXPECT_EQ(loaded_pixel(name), i) << name << " in round " << round;
        }
}
