// Small pictures and palettes written on the fly, and a fixture with the headless display open.
#pragma once

#include "display/display.h"
#include "media/rgb.h"
#include "media/surface.h"
#include "platform/headless/headless.h"
#include "scratch_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP file with a 40-byte info header; table and pixels are the raw bytes that follow it.
inline std::vector<uint8_t> bmp_file(int32_t width, int32_t height, uint16_t bpp,
                                     uint32_t compression, const std::vector<uint8_t>& table,
                                     const std::vector<uint8_t>& pixels,
                                     uint32_t colours_used = 0) {
    std::vector<uint8_t> b{'B', 'M'};
    const uint32_t offset = 54 + (uint32_t)table.size();
    put32(b, offset + (uint32_t)pixels.size());
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, (uint32_t)width);
    put32(b, (uint32_t)height);
    put16(b, 1);
    put16(b, bpp);
    put32(b, compression);
    put32(b, (uint32_t)pixels.size());
    put32(b, 2835);
    put32(b, 2835);
    put32(b, colours_used);
    put32(b, 0);
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Colour table bytes (blue, green, red, reserved) for the given colours.
inline std::vector<uint8_t> table_of(const std::vector<Rgb>& colours) {
    std::vector<uint8_t> t;
    for (const Rgb& c : colours)
        t.insert(t.end(), {c.blue, c.green, c.red, 0});
    return t;
}

// An uncompressed 8-bit bitmap; index(x, y) counts y from the top. A negative height stores
// the rows top-down.
inline std::vector<uint8_t> bmp_8bit(int32_t width, int32_t height, const std::vector<Rgb>& colours,
                                     const std::function<uint8_t(int, int)>& index) {
    const int rows = height < 0 ? -height : height;
    const int stride = (width + 3) & ~3;
    std::vector<uint8_t> pixels((size_t)stride * rows);
    for (int y = 0; y < rows; ++y) {
        const int file_row = height < 0 ? y : rows - 1 - y;
        for (int x = 0; x < width; ++x)
            pixels[(size_t)file_row * stride + x] = index(x, y);
    }
    return bmp_file(width, height, 8, 0, table_of(colours), pixels);
}

// An uncompressed 24-bit bitmap, bottom-up.
inline std::vector<uint8_t> bmp_24bit(int32_t width, int32_t height,
                                      const std::function<Rgb(int, int)>& colour) {
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels((size_t)stride * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            uint8_t* p = &pixels[(size_t)(height - 1 - y) * stride + 3 * x];
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    return bmp_file(width, height, 24, 0, {}, pixels);
}

// The test palette: every entry a different colour, 0 black, 255 white, magenta at 200.
constexpr int TEST_MAGENTA = 200;
inline std::vector<Rgb> test_palette() {
    std::vector<Rgb> p(256);
    for (int i = 0; i < 256; ++i)
        p[i] = Rgb{(uint8_t)i, (uint8_t)(i / 2), (uint8_t)(255 - i)};
    p[0] = Rgb{0, 0, 0};
    p[255] = Rgb{255, 255, 255};
    p[TEST_MAGENTA] = Rgb{255, 0, 255};
    return p;
}

// A palette file: 14 + 40 header bytes, then the table (256 entries unless cut short).
inline std::vector<uint8_t> palette_file(const std::vector<Rgb>& colours) {
    return bmp_file(1, 1, 8, 0, table_of(colours), {0, 0, 0, 0}, 256);
}

// The back buffer's pixel at (x, y).
inline uint8_t back(int x, int y) {
    int32_t pitch = 0;
    const uint8_t* p = back_buffer_pixels(&pitch);
    return p[(size_t)y * pitch + x];
}
inline void fill_back(uint8_t value) {
    g_fill_value = value;
    clear_back_buffer();
    g_fill_value = 0;
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        headless_display_reset();
        ASSERT_TRUE(display_init());
        write("palette.bmp", palette_file(test_palette()));
        ASSERT_TRUE(load_palette(path("palette.bmp").c_str()));
    }
    void TearDown() override {
        display_shutdown();
        headless_display_reset();
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    ScratchData scratch_{"display"};
    const std::filesystem::path& dir_ = scratch_.dir();
};

// A slot whose surface is filled straight from a function of the pixel position, with a key.
inline void make_slot(SpriteSlot* slot, int width, int height,
                      const std::function<uint8_t(int, int)>& value, uint32_t key = 0xFFFFFFFF) {
    release_sprite(slot);
    slot->surface = surface_create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            slot->surface->pixels[(size_t)y * slot->surface->pitch + x] = value(x, y);
    surface_set_color_key(slot->surface, key);
}
