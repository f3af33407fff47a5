#include "media/fast_paths.h"
#include "media/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {
struct Surfaces {
    PlatformSurface* target = surface_create(20, 10);
    PlatformSurface* source = surface_create(8, 6);
    Surfaces() {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                source->pixels[y * source->pitch + x] = (uint8_t)(1 + x + 8 * y);
    }
    ~Surfaces() {
        surface_release(target);
        surface_release(source);
    }
    bool untouched() const {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                if (target->pixels[y * target->pitch + x]) return false;
        return true;
    }
};
// The copies that follow run with every fast path, with those a processor without masked stores
// takes, with each of those alone, and with none: the plain copies.
struct FastPaths {
    const char* name;
    uint32_t paths;
};
const FastPaths COPY_PATHS[] = {
    {"All", FAST_ALL},
    {"WithoutMaskedStores", FAST_ALL & ~FAST_MASKED_STORES},
    {"OpaqueRunsAlone", FAST_OPAQUE_RUNS},
    {"FixedWidthsAlone", FAST_FIXED_WIDTHS},
    {"Plain", 0},
};
class SurfaceCopy : public testing::TestWithParam<FastPaths> {
  protected:
    void SetUp() override { surface_use_fast_paths(GetParam().paths); }
    void TearDown() override { surface_use_fast_paths(FAST_ALL); }
};
INSTANTIATE_TEST_SUITE_P(Paths, SurfaceCopy, testing::ValuesIn(COPY_PATHS),
                         [](const testing::TestParamInfo<FastPaths>& info) {
                             return info.param.name;
                         });
} // namespace

TEST(Surface, FastCopyRejectsWhatLeavesASurface) {
    struct Case {
        const char* what;
        int x, y, left, top, right, bottom;
        BlitResult result;
    };
    const Case cases[] = {
        {"whole source, last place", 12, 4, 0, 0, 8, 6, BLIT_OK},
        {"empty", 0, 0, 3, 0, 3, 6, BLIT_REJECTED},
        {"inverted", 0, 0, 5, 0, 3, 6, BLIT_REJECTED},
        {"source past its right", 0, 0, 1, 0, 9, 6, BLIT_REJECTED},
        {"source above its top", 0, 0, 0, -1, 8, 5, BLIT_REJECTED},
        {"target past its right", 13, 0, 0, 0, 8, 6, BLIT_REJECTED},
        {"target past its bottom", 0, 5, 0, 0, 8, 6, BLIT_REJECTED},
        {"target left of it", -1, 0, 0, 0, 8, 6, BLIT_REJECTED},
    };
    for (const Case& c : cases) {
        Surfaces s;
        EXPECT_EQ(surface_blit_fast(s.target, c.x, c.y, s.source, c.left, c.top, c.right, c.bottom,
                                    false),
                  c.result)
            << c.what;
        EXPECT_EQ(s.untouched(), c.result != BLIT_OK) << c.what;
    }
}

TEST(Surface, ALossReachesEverySurfaceUntilRestored) {
    Surfaces s;
    surfaces_mark_lost();
    EXPECT_EQ(surface_blit_fast(s.target, 0, 0, s.source, 0, 0, 8, 6, false), BLIT_SURFACE_LOST);
    surface_restore(s.target);
    // Still lost: the source.
    EXPECT_EQ(surface_blit_fast(s.target, 0, 0, s.source, 0, 0, 8, 6, false), BLIT_SURFACE_LOST);
    EXPECT_EQ(surface_blit_stretch(s.target, {0, 0, 16, 12}, s.source, {0, 0, 8, 6}),
              BLIT_SURFACE_LOST);
    EXPECT_EQ(surface_fill(s.target, {0, 0, 20, 10}, 0), BLIT_OK);
    surface_restore(s.source);
    EXPECT_EQ(surface_blit_fast(s.target, 0, 0, s.source, 0, 0, 8, 6, false), BLIT_OK);
    // A surface made after the loss is not lost.
    PlatformSurface* fresh = surface_create(4, 4);
    EXPECT_FALSE(fresh->lost);
    surface_release(fresh);
}

TEST(Surface, StretchRejectsBadRectanglesAndSkipsTheKey) {
    Surfaces s;
    const SurfaceRect bad_targets[] = {{0, 0, 0, 10}, {5, 0, 2, 10}, {0, 0, 21, 10}, {-1, 0, 4, 4}};
    for (const SurfaceRect& r : bad_targets)
        EXPECT_EQ(surface_blit_stretch(s.target, r, s.source, {0, 0, 8, 6}), BLIT_REJECTED);
    EXPECT_EQ(surface_blit_stretch(s.target, {0, 0, 4, 4}, s.source, {0, 0, 9, 6}), BLIT_REJECTED);
    EXPECT_TRUE(s.untouched());

    // Halving takes the pixel under each target pixel's centre, the odd columns and rows; the
    // key leaves the target's own pixel.
    surface_set_color_key(s.source, 1 + 3 + 8 * 3); // the pixel at (3, 3)
    ASSERT_EQ(surface_fill(s.target, {0, 0, 20, 10}, 0x1FF), BLIT_OK);
    ASSERT_EQ(surface_blit_stretch(s.target, {0, 0, 4, 3}, s.source, {0, 0, 8, 6}), BLIT_OK);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const int want = x == 1 && y == 1 ? 0xFF : 1 + (2 * x + 1) + 8 * (2 * y + 1);
            EXPECT_EQ(s.target->pixels[y * s.target->pitch + x], want) << x << "," << y;
        }
    EXPECT_EQ(surface_fill(s.target, {0, 0, 20, 11}, 0), BLIT_REJECTED);
}

TEST(Surface, ConversionFollowsEveryLookupChange) {
    // An odd width, so that the last pixel of a row has no pair.
    PlatformSurface* picture = surface_create(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            picture->pixels[y * picture->pitch + x] = (uint8_t)(x * 40 + y);
    uint32_t lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = 0x010101u * (uint32_t)i;
    std::vector<uint32_t> out(8 * 3);
    for (int change : {-1, 40, 0, 242}) {
        if (change >= 0) lookup[change] = 0xABCDEF;
        surface_convert(picture, lookup, out.data(), 8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(out[y * 8 + x], lookup[x * 40 + y]) << "after " << change << " at " << x;
    }
    surface_release(picture);
}

TEST_P(SurfaceCopy, KeyedCopySkipsKeyPixelsOnlyInTheRowsThatHoldThem) {
    PlatformSurface* sprite = surface_create(4, 3);
    PlatformSurface* target = surface_create(4, 3);
    const uint8_t rows[3][4] = {{1, 2, 3, 4}, {5, 9, 9, 6}, {7, 8, 7, 8}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            sprite->pixels[y * sprite->pitch + x] = rows[y][x];
    surface_set_color_key(sprite, 9);
    ASSERT_EQ(surface_fill(target, {0, 0, 4, 3}, 0xEE), BLIT_OK);
    ASSERT_EQ(surface_blit_fast(target, 0, 0, sprite, 0, 0, 4, 3, true), BLIT_OK);
    const uint8_t want[3][4] = {{1, 2, 3, 4}, {5, 0xEE, 0xEE, 6}, {7, 8, 7, 8}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target->pixels[y * target->pitch + x], want[y][x]) << x << "," << y;
    surface_release(sprite);
    surface_release(target);
}

// The kept copy of the last stretch is a surface too: a loss takes it, and the same stretch
// after the restore still draws.
TEST(Surface, AStretchAgainAfterALossDraws) {
    Surfaces s;
    const SurfaceRect to{0, 0, 16, 6}, from{0, 0, 8, 6};
    ASSERT_EQ(surface_blit_stretch(s.target, to, s.source, from), BLIT_OK);
    surfaces_mark_lost();
    EXPECT_EQ(surface_blit_stretch(s.target, to, s.source, from), BLIT_SURFACE_LOST);
    surface_restore(s.target);
    surface_restore(s.source);
    s.target->pixels[15] = 0;
    ASSERT_EQ(surface_blit_stretch(s.target, to, s.source, from), BLIT_OK);
    EXPECT_EQ(s.target->pixels[15], 8);
}

// The kept band of the last screen-wide grid: the pixels written into a restored surface
// after a loss are the ones the grid draws next.
TEST(Surface, AGridAgainAfterALossDrawsThePixelsWrittenSince) {
    PlatformSurface* target = surface_create(64, 12);
    PlatformSurface* square = surface_create(8, 4);
    std::memset(square->pixels, 30, (size_t)square->pitch * 4);
    ASSERT_EQ(surface_blit_grid(target, 0, 0, square, {0, 0, 8, 4}, 8, 3), BLIT_OK);
    EXPECT_EQ(target->pixels[63], 30);
    surfaces_mark_lost();
    EXPECT_EQ(surface_blit_grid(target, 0, 0, square, {0, 0, 8, 4}, 8, 3), BLIT_SURFACE_LOST);
    surface_restore(target);
    surface_restore(square);
    std::memset(square->pixels, 31, (size_t)square->pitch * 4);
    ASSERT_EQ(surface_blit_grid(target, 0, 0, square, {0, 0, 8, 4}, 8, 3), BLIT_OK);
    EXPECT_EQ(target->pixels[63], 31);
    EXPECT_EQ(target->pixels[11 * target->pitch + 63], 31);
    surface_release(target);
    surface_release(square);
}

// Wide rows of a few opaque runs are copied run by run: runs of every length the copy treats
// apart (1 to 3, 4 to 7, 8 to 15, 16 and more), runs on the row's ends, rows all key and rows
// without a key, each cut on the left and on the right by the copied rectangle, must give what
// a pixel-by-pixel copy gives.
TEST_P(SurfaceCopy, AKeyedCopyRunByRunMatchesAPixelByPixelCopy) {
    constexpr int W = 320, H = 6; // up to 10 runs a row are copied run by run
    PlatformSurface* src = surface_create(W, H);
    PlatformSurface* dst = surface_create(W + 8, H + 2);
    const std::vector<std::pair<int, int>> runs[H] = {
        {},         // all key
        {{0, W}},   // no key
        {{70, 71}}, // one pixel
        {{0, 1}, {3, 5}, {8, 11}, {14, 18}, {21, 28}, {31, 39}, {42, 57}, {60, 76}, {79, 96}},
        {{0, 33}, {100, W}}, // on both ends
        {{5, 6}, {40, 80}, {120, 159}, {200, 319}},
    };
    for (int y = 0; y < H; ++y) {
        std::memset(src->pixels + y * src->pitch, 9, W);
        for (auto [a, b] : runs[y])
            for (int x = a; x < b; ++x)
                src->pixels[y * src->pitch + x] = (uint8_t)(20 + x + y);
    }
    surface_set_color_key(src, 9);
    std::vector<uint8_t> want((size_t)dst->pitch * dst->height);
    for (int left : {0, 1, 2, 4, 15, 33, 41, 70, 96, 200})
        for (int right : {W, W - 1, W - 3, left + 64, left + 65, left + 100})
            if (right <= W && right - left >= 64) {
                SCOPED_TRACE(testing::Message() << "columns " << left << " to " << right);
                for (size_t i = 0; i < want.size(); ++i)
                    dst->pixels[i] = want[i] = (uint8_t)(i % 7);
                for (int y = 0; y < H; ++y)
                    for (int x = left; x < right; ++x) {
                        const uint8_t p = src->pixels[y * src->pitch + x];
                        if (p != 9) want[(size_t)(y + 1) * dst->pitch + 3 + x - left] = p;
                    }
                ASSERT_EQ(surface_blit_fast(dst, 3, 1, src, left, 0, right, H, true), BLIT_OK);
                ASSERT_EQ(std::vector<uint8_t>(dst->pixels, dst->pixels + want.size()), want);
            }
    // Another key takes the runs of the old one away: the old key's pixels are drawn now.
    surface_set_color_key(src, 1);
    std::memset(dst->pixels, 0xEE, (size_t)dst->pitch * dst->height);
    ASSERT_EQ(surface_blit_fast(dst, 0, 0, src, 0, 0, W, H, true), BLIT_OK);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t p = src->pixels[y * src->pitch + x];
            ASSERT_EQ(dst->pixels[y * dst->pitch + x], p == 1 ? 0xEE : p) << x << "," << y;
        }
    surface_release(src);
    surface_release(dst);
}

// Rows of some widths are copied by code of their own; every width, offset and key must still
// give what a pixel-by-pixel copy gives.
TEST_P(SurfaceCopy, FastCopyOfEveryWidthMatchesAPixelByPixelCopy) {
    PlatformSurface* src = surface_create(100, 6);
    PlatformSurface* dst = surface_create(120, 8);
    // Rows 0, 2 and 4 hold key pixels (9); rows 1, 3 and 5 do not.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 100; ++x)
            src->pixels[y * src->pitch + x] = y % 2 == 0 && x % 5 == 1 ? 9 : (uint8_t)(20 + x + y);
    surface_set_color_key(src, 9);
    std::vector<uint8_t> want((size_t)dst->pitch * 8);
    for (int w = 1; w <= 90; ++w)
        for (int left : {0, 3})
            for (bool use_key : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "width " << w << " from " << left << (use_key ? " keyed" : ""));
                for (size_t i = 0; i < want.size(); ++i)
                    dst->pixels[i] = want[i] = (uint8_t)(i % 7);
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < w; ++x) {
                        uint8_t p = src->pixels[y * src->pitch + left + x];
                        if (!use_key || p != 9) want[(size_t)(y + 1) * dst->pitch + 2 + x] = p;
                    }
                ASSERT_EQ(surface_blit_fast(dst, 2, 1, src, left, 0, left + w, 6, use_key),
                          BLIT_OK);
                ASSERT_EQ(std::vector<uint8_t>(dst->pixels, dst->pixels + want.size()), want);
            }
    surface_release(src);
    surface_release(dst);
}
