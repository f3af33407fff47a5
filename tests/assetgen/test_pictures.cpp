// The shipped pictures: the palette file, every bitmap's format and size, loading each one
// through load_sprite, where the live palette entries appear, and the layouts the game draws
// from (glyph and digit cells, frame aims, enemy boxes, the icon).
#include "display/display.h"
#include "game/assets.h"
#include "media/bmp_reader.h"
#include "media/surface.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {
const std::string BMP = std::string(SKYFRAME_DATA_DIR) + "/bmp/";

std::vector<uint8_t> bytes_of(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
uint32_t le(const std::vector<uint8_t>& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b.at(at + i);
    return v;
}

// A shipped 8-bit bitmap as palette indices, top row first.
struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};
Indexed indexed(const std::string& name) {
    const std::vector<uint8_t> b = bytes_of(BMP + name);
    Indexed image;
    image.width = (int)le(b, 18, 4);
    image.height = (int)le(b, 22, 4);
    const size_t offset = le(b, 10, 4), stride = ((size_t)image.width + 3) & ~(size_t)3;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(b.at(offset + (size_t)(image.height - 1 - y) * stride + x));
    return image;
}

constexpr uint8_t MAGENTA = 254;

struct Shipped {
    const char* name;
    int width, height;
};
// Every bitmap the game loads, at the size the game draws it from.
const Shipped shipped[] = {
    {"font.bmp", 300, 120},        {"back_top.bmp", 320, 240},   {"title.bmp", 295, 41},
    {"game_start.bmp", 232, 100},  {"cursor.bmp", 16, 16},       {"Ver.bmp", 114, 27},
    {"stage_label.bmp", 380, 126}, {"back.bmp", 40, 40},         {"block.bmp", 48, 48},
    {"needle.bmp", 48, 48},        {"one_up.bmp", 48, 48},       {"iblock.bmp", 240, 240},
    {"font_n.bmp", 400, 54},       {"ready.bmp", 227, 120},      {"frame.bmp", 192, 432},
    {"balloon.bmp", 40, 136},      {"ball.bmp", 8, 8},           {"Goal.bmp", 48, 240},
    {"ato.bmp", 230, 80},          {"rest_chance.bmp", 100, 45}, {"ho_dai.bmp", 144, 144},
};

TEST(AssetPalette, BlackWhiteOneMagentaAndEveryColourUnique) {
    const std::vector<uint8_t> b = bytes_of(BMP + "palette.bmp");
    ASSERT_GE(b.size(), 54u + 1024u);
    EXPECT_EQ(le(b, 14, 4), 40u);
    EXPECT_EQ(le(b, 28, 2), 8u);
    std::set<uint32_t> colours;
    int magentas = 0;
    for (int i = 0; i < 256; ++i) {
        const uint32_t bgr = le(b, 54 + 4 * (size_t)i, 3);
        colours.insert(bgr);
        magentas += bgr == 0xFF00FF;
    }
    EXPECT_EQ(le(b, 54, 3), 0x000000u);
    EXPECT_EQ(le(b, 54 + 4 * 255, 3), 0xFFFFFFu);
    EXPECT_EQ(le(b, 54 + 4 * MAGENTA, 3), 0xFF00FFu);
    EXPECT_EQ(magentas, 1);
    EXPECT_EQ(colours.size(), 256u);
}

TEST(AssetBitmaps, EightBitWithThePalettesColourTableAtTheirSizes) {
    const std::vector<uint8_t> palette = bytes_of(BMP + "palette.bmp");
    for (const Shipped& s : shipped) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> b = bytes_of(BMP + s.name);
        ASSERT_GE(b.size(), 54u + 1024u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(le(b, 14, 4), 40u);
        EXPECT_EQ((int)le(b, 18, 4), s.width);
        EXPECT_EQ((int)le(b, 22, 4), s.height);
        EXPECT_EQ(le(b, 28, 2), 8u);
        EXPECT_EQ(le(b, 30, 4), 0u); // uncompressed
        EXPECT_TRUE(std::equal(b.begin() + 54, b.begin() + 54 + 1024, palette.begin() + 54));
        EXPECT_EQ(b.size(), le(b, 10, 4) + (size_t)((s.width + 3) & ~3) * (size_t)s.height);
    }
}

class AssetSprites : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        headless_display_reset();
        ASSERT_TRUE(display_init());
        ASSERT_TRUE(load_palette((BMP + "palette.bmp").c_str()));
    }
    void TearDown() override {
        display_shutdown();
        headless_display_reset();
    }
};

// The game's own loader gives every pixel exactly the index it has in the file: no two
// palette entries share a colour, so nothing is remapped, and magenta is the colour key.
TEST_F(AssetSprites, EveryBitmapLoadsWithItsOwnIndices) {
    for (const Shipped& s : shipped) {
        SCOPED_TRACE(s.name);
        SpriteSlot slot{};
        ASSERT_TRUE(load_sprite(&slot, (BMP + s.name).c_str()));
        ASSERT_EQ(slot.surface->width, s.width);
        ASSERT_EQ(slot.surface->height, s.height);
        EXPECT_EQ(slot.surface->color_key, MAGENTA);
        const Indexed file = indexed(s.name);
        int wrong = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                wrong += slot.surface->pixels[(size_t)y * slot.surface->pitch + x] != file.at(x, y);
        EXPECT_EQ(wrong, 0);
        release_sprite(&slot);
    }
    EXPECT_TRUE(headless_message_boxes().empty());
}

// The game turns entry 90 black and then blue, and 91 black and then blue or yellow: they
// belong to the background's lights and the goal's and turrets' accents, nowhere else.
TEST(AssetBitmaps, LiveEntriesOnlyWhereTheChangeIsMeant) {
    for (const Shipped& s : shipped) {
        SCOPED_TRACE(s.name);
        const Indexed image = indexed(s.name);
        const std::set<uint8_t> used(image.pixels.begin(), image.pixels.end());
        const std::string name = s.name;
        EXPECT_EQ(used.count(PALETTE_LIVE_LIGHT) != 0, name == "back.bmp");
        EXPECT_EQ(used.count(PALETTE_LIVE_ACCENT) != 0, name == "Goal.bmp" || name == "ho_dai.bmp");
    }
}

bool cell_has_ink(const Indexed& image, int left, int top, int w, int h) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            if (image.at(x, y) != MAGENTA) return true;
    return false;
}
bool cell_edges_clear(const Indexed& image, int left, int top, int w, int h) {
    for (int i = 0; i < w; ++i)
        if (image.at(left + i, top) != MAGENTA || image.at(left + i, top + h - 1) != MAGENTA)
            return false;
    for (int j = 0; j < h; ++j)
        if (image.at(left, top + j) != MAGENTA || image.at(left + w - 1, top + j) != MAGENTA)
            return false;
    return true;
}

// Texts are drawn at a 30-pixel pitch: a glyph touching its cell's edge would run into its
// neighbour. Every cell has its glyph: the game's 0 to 37, then the timer's dot and plus.
TEST(AssetBitmaps, GlyphsAndDigitsSitInsideTheirCells) {
    const Indexed font = indexed("font.bmp");
    for (int g = 0; g < 40; ++g) {
        SCOPED_TRACE("glyph " + std::to_string(g));
        const int left = 30 * (g % 10), top = 30 * (g / 10);
        EXPECT_TRUE(cell_has_ink(font, left, top, 30, 30));
        EXPECT_TRUE(cell_edges_clear(font, left, top, 30, 30));
    }
    const Indexed digits = indexed("font_n.bmp");
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE("digit " + std::to_string(d));
        EXPECT_TRUE(cell_has_ink(digits, 40 * d, 0, 40, 54));
        EXPECT_TRUE(cell_edges_clear(digits, 40 * d, 0, 40, 54));
    }
}

// The nozzle of aim a shows where the shot goes: (cos t, -sin t) on the screen with
// t = 270 - 10a degrees. Beyond the ring only the nozzle is drawn, so the mean position of
// those pixels points along it. The middle stays free for the balloon drawn over it.
TEST(AssetBitmaps, FrameNozzlePointsAlongEachAim) {
    const Indexed frame = indexed("frame.bmp");
    const double pi = 3.14159265358979323846;
    for (int aim = 0; aim < 36; ++aim) {
        SCOPED_TRACE("aim " + std::to_string(aim));
        const int left = 48 * (aim / 9), top = 48 * (aim % 9);
        double sx = 0.0, sy = 0.0;
        int centre_pixels = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                if (frame.at(left + x, top + y) == MAGENTA) continue;
                const double dx = x + 0.5 - 24.0, dy = y + 0.5 - 24.0;
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r > 19.5) {
                    sx += dx;
                    sy += dy;
                }
                centre_pixels += r < 11.0;
            }
        const double t = (270.0 - 10.0 * aim) * pi / 180.0;
        const double cosine = (sx * std::cos(t) + sy * -std::sin(t)) / std::sqrt(sx * sx + sy * sy);
        EXPECT_GT(cosine, std::cos(5.0 * pi / 180.0));
        EXPECT_EQ(centre_pixels, 0);
    }
}

// Moving blocks and turrets are drawn from the top-left corner at the enemy's size, a whole
// number of 48-pixel cells: every such box must end on a complete outline.
TEST(AssetBitmaps, EnemyCellsAreOutlinedOnEverySide) {
    for (const char* name : {"iblock.bmp", "ho_dai.bmp"}) {
        SCOPED_TRACE(name);
        const Indexed image = indexed(name);
        const uint8_t ink = image.at(0, 0);
        EXPECT_NE(ink, MAGENTA);
        for (int top = 0; top < image.height; top += 48)
            for (int left = 0; left < image.width; left += 48)
                for (int i = 0; i < 48; ++i) {
                    EXPECT_EQ(image.at(left + i, top), ink);
                    EXPECT_EQ(image.at(left + i, top + 47), ink);
                    EXPECT_EQ(image.at(left, top + i), ink);
                    EXPECT_EQ(image.at(left + 47, top + i), ink);
                }
    }
}

// The balloon's three 40x40 cells at tops 0, 48 and 96 each show something.
TEST(AssetBitmaps, BalloonHasItsThreeCells) {
    const Indexed balloon = indexed("balloon.bmp");
    for (int top : {0, 48, 96})
        EXPECT_TRUE(cell_has_ink(balloon, 0, top, 40, 40)) << top;
}

// The pixels of a PNG as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<uint32_t> png_pixels(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            pixels.push_back((uint32_t)rgb[i] << 16 | (uint32_t)rgb[i + 1] << 8 | rgb[i + 2]);
    *width = (int)image.width;
    *height = (int)image.height;
    return pixels;
}

const std::string icon_dir = std::string(SKYFRAME_DATA_DIR) + "/icon/";

TEST(AssetIcon, WindowIconIsTheThirtyTwoPixelDesktopIconInSixteenColours) {
    int width = 0, height = 0;
    const std::vector<uint32_t> png = png_pixels(icon_dir + "skyframe-32.png", &width, &height);
    BmpImage bmp{};
    FILE* file = std::fopen((icon_dir + "skyframe.bmp").c_str(), "rb");
    ASSERT_TRUE(file);
    const bool read = bmp_read(file, &bmp);
    std::fclose(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(bmp.width, 32);
    EXPECT_EQ(bmp.height, 32);
    std::vector<uint32_t> bmp_pixels;
    for (int i = 0; i < bmp.width * bmp.height; ++i) {
        const uint32_t c = bmp.colours[i]; // 0x00BBGGRR
        bmp_pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
    bmp_free(&bmp);
    EXPECT_EQ(bmp_pixels, png);
    const std::set<uint32_t> colours(png.begin(), png.end());
    EXPECT_GE(colours.size(), 2u);
    EXPECT_LE(colours.size(), 16u);
}

// Every desktop size is one of the two drawings grown by a whole factor: each pixel of the
// drawing becomes a square of one colour, so nothing is blurred or unevenly stretched.
TEST(AssetIcon, DesktopIconsAreWholeFactorEnlargementsOfTheirDrawing) {
    const struct {
        int size, drawn;
    } cases[] = {{16, 16}, {32, 32}, {48, 16}, {64, 32}, {128, 32}, {256, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        int width = 0, height = 0, drawn_width = 0, drawn_height = 0;
        const std::vector<uint32_t> icon =
            png_pixels(icon_dir + "skyframe-" + std::to_string(c.size) + ".png", &width, &height);
        const std::vector<uint32_t> drawing = png_pixels(
            icon_dir + "skyframe-" + std::to_string(c.drawn) + ".png", &drawn_width, &drawn_height);
        ASSERT_EQ(width, c.size);
        ASSERT_EQ(height, c.size);
        ASSERT_EQ(drawn_width, c.drawn);
        ASSERT_EQ(drawn_height, c.drawn);
        const int factor = c.size / c.drawn;
        int differing = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                differing += icon[(size_t)(y * c.size + x)] !=
                             drawing[(size_t)(y / factor * c.drawn + x / factor)];
        EXPECT_EQ(differing, 0);
        EXPECT_LE(std::set<uint32_t>(icon.begin(), icon.end()).size(), 16u);
    }
}
} // namespace
