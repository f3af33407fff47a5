#include "media/picture_scaler.h"
#include "media/scaled_box.h"
#include "media/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Sharp scaling fills the largest 4:3 rectangle, centred, from the smallest whole multiple that
// reaches its height; integer scaling the largest whole multiple, centred, never below one.
TEST(ScaledBox, OnScreensOfEveryShape) {
    struct Case {
        bool sharp;
        int w, h;
        ScaledBox box;
    };
    const Case cases[] = {
        {true, 1366, 768, {171, 0, 1024, 768, 2}},   {true, 1280, 800, {107, 0, 1066, 800, 2}},
        {true, 1920, 1080, {240, 0, 1440, 1080, 3}}, {true, 2560, 1440, {320, 0, 1920, 1440, 3}},
        {true, 640, 480, {0, 0, 640, 480, 1}},       {true, 1280, 960, {0, 0, 1280, 960, 2}},
        {true, 800, 1280, {0, 340, 800, 600, 2}},    {true, 320, 200, {27, 0, 266, 200, 1}},
        {true, 641, 481, {0, 0, 641, 480, 1}},       {false, 1920, 1080, {320, 60, 1280, 960, 2}},
        {false, 1366, 768, {363, 144, 640, 480, 1}}, {false, 1280, 1440, {0, 240, 1280, 960, 2}},
        {false, 600, 400, {-20, -40, 640, 480, 1}},
    };
    for (const Case& c : cases) {
        const ScaledBox b = c.sharp ? sharp_box(c.w, c.h) : integer_box(c.w, c.h);
        EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.box.w) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.box.h) << c.w << "x" << c.h;
        EXPECT_EQ(b.multiple, c.box.multiple) << c.w << "x" << c.h;
    }
}

// A picture whose neighbours all differ, so that every seam blends two colours, and a palette
// whose channels run through the whole byte.
struct Fixture {
    PlatformSurface* picture = surface_create(640, 480);
    uint32_t lookup[256];
    Fixture() {
        uint32_t seed = 12345;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                seed = seed * 1103515245u + 12345u;
                picture->pixels[y * picture->pitch + x] = (uint8_t)(seed >> 16);
            }
        for (uint32_t i = 0; i < 256; ++i)
            lookup[i] = ((i * 97u) & 0xFF) << 16 | ((255 - i) << 8) | ((i * 31u + 7u) & 0xFF);
        lookup[0] = 0x000000;
        lookup[255] = 0xFFFFFF;
    }
    ~Fixture() { surface_release(picture); }
};

// The sample exactly, in 256ths of a pixel to the nearest.
int exact_sample(int i, int n, int size) {
    return (int)std::floor(((i + 0.5) * size / n - 0.5) * 256 + 0.5);
}

// The renderer's samples are the exact ones but within a hair of halfway between two 256ths,
// where its single precision may round the other way; those it does are the ones OpenGL on the
// processor (llvmpipe) was seen to round so on full screens of 1280x800 and in a 1000x700
// window, among all the boxes' columns and rows.
TEST(PictureScaler, SamplesWhereTheRendererDoes) {
    const ScaledBox boxes[] = {sharp_box(1366, 768),  sharp_box(1280, 800),  sharp_box(1000, 700),
                               sharp_box(1920, 1080), sharp_box(2560, 1440), sharp_box(1111, 777),
                               sharp_box(800, 600)};
    for (const ScaledBox& box : boxes)
        for (const BoxAxis& axis : {box_columns(box), box_rows(box)}) {
            const int size = (axis.columns ? 640 : 480) * box.multiple;
            for (int i = 0; i < axis.n; ++i) {
                const double at = ((i + 0.5) * size / axis.n - 0.5) * 256;
                const bool near_tie = std::fabs(at - std::floor(at) - 0.5) < 1.0 / 16;
                if (near_tie) continue;
                ASSERT_EQ(renderer_sample(axis, i, size), exact_sample(i, axis.n, size))
                    << box.w << "x" << box.h << (axis.columns ? " column " : " row ") << i;
            }
        }
    struct Case {
        ScaledBox box;
        bool columns;
        int i;
        int step; // from the exact sample
    };
    const ScaledBox laptop = sharp_box(1280, 800), window = sharp_box(1000, 700);
    const Case cases[] = {
        {laptop, true, 354, -1},  {laptop, true, 456, -1}, {laptop, true, 711, 1},
        {laptop, true, 1012, -1}, {laptop, true, 1017, 1}, {laptop, true, 355, 0},
        {window, true, 170, -1},  {window, true, 421, 1},  {window, false, 478, -1},
        {window, false, 653, -1}, {window, false, 477, 0},
    };
    for (const Case& c : cases) {
        const BoxAxis axis = c.columns ? box_columns(c.box) : box_rows(c.box);
        const int size = (c.columns ? 640 : 480) * c.box.multiple;
        EXPECT_EQ(renderer_sample(axis, c.i, size), exact_sample(c.i, axis.n, size) + c.step)
            << c.box.w << "x" << c.box.h << (c.columns ? " column " : " row ") << c.i;
    }
}

// The picture enlarged by m with nearest neighbour, then sampled where the renderer samples
// each output pixel with linear filtering, one pixel at a time; a box of exactly the multiple's
// size is the enlargement alone.
std::vector<uint32_t> reference(const Fixture& f, const ScaledBox& box) {
    const int w = box.w, h = box.h, m = box.multiple;
    struct Sample {
        int lo, hi, weight;
    };
    auto sample = [](const BoxAxis& axis, int i, int size) {
        const int at = axis.n == size ? i * 256 : renderer_sample(axis, i, size);
        const int below = (int)std::floor(at / 256.0);
        return Sample{std::clamp(below, 0, size - 1), std::clamp(below + 1, 0, size - 1),
                      at - below * 256};
    };
    auto enlarged = [&](int x, int y) {
        return f.lookup[f.picture->pixels[(y / m) * f.picture->pitch + x / m]];
    };
    auto mix = [](uint32_t p, uint32_t q, int weight) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = (int)(p >> shift) & 0xFF, b = (int)(q >> shift) & 0xFF;
            out |= (uint32_t)((a * (256 - weight) + b * weight + 128) >> 8) << shift;
        }
        return out;
    };
    std::vector<uint32_t> out((size_t)w * h);
    for (int y = 0; y < h; ++y) {
        const Sample r = sample(box_rows(box), y, 480 * m);
        for (int x = 0; x < w; ++x) {
            const Sample c = sample(box_columns(box), x, 640 * m);
            const uint32_t upper = mix(enlarged(c.lo, r.lo), enlarged(c.hi, r.lo), c.weight);
            const uint32_t lower = mix(enlarged(c.lo, r.hi), enlarged(c.hi, r.hi), c.weight);
            out[(size_t)y * w + x] = mix(upper, lower, r.weight);
        }
    }
    return out;
}

// The first pixel of the part drawn that differs from the reference, or -1.
struct Part {
    int left, top, width, height;
};
long first_difference(const std::vector<uint32_t>& want, int w, const std::vector<uint32_t>& got,
                      int stride, Part p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (got[(size_t)y * stride + x] != want[(size_t)(p.top + y) * w + p.left + x])
                return (long)(p.top + y) * w + p.left + x;
    return -1;
}

// The scaler gives the reference's pixels on the boxes of common screens, on boxes of exactly
// the multiple's size (no seam at all), on boxes smaller than the picture, and for a part of a
// box alone (a box that reaches past its window); one scaler through all of them, so that each
// size builds its tables anew.
TEST(PictureScaler, SameAsTheReferenceEnlargement) {
    struct Case {
        ScaledBox box;
        Part part; // width 0: the whole box
    };
    const Case cases[] = {
        {sharp_box(1366, 768), {}},
        {sharp_box(1280, 800), {}},
        {sharp_box(1000, 700), {}},
        {sharp_box(1920, 1080), {}},
        {sharp_box(2560, 1440), {}},
        {sharp_box(800, 600), {}},
        {sharp_box(3840, 2160), {}},
        {sharp_box(640, 480), {}},
        {sharp_box(1280, 960), {}},
        {sharp_box(266, 200), {}},
        {{0, 0, 641, 480, 1}, {}},
        {sharp_box(1280, 800), {301, 7, 333, 555}},
        {integer_box(1920, 1080), {20, 40, 600, 400}},
    };
    Fixture f;
    PictureScaler scaler{};
    for (const Case& c : cases) {
        const int w = c.box.w, h = c.box.h;
        const Part part = c.part.width ? c.part : Part{0, 0, w, h};
        const int stride = part.width + 3;
        std::vector<uint32_t> got((size_t)stride * part.height, 0xDEADBEEF);
        picture_scaler_fit(&scaler, c.box);
        picture_scaler_draw(&scaler, f.picture, f.lookup, part.left, part.top, part.width,
                            part.height, got.data(), stride);
        const std::vector<uint32_t> want = reference(f, c.box);
        const long at = first_difference(want, w, got, stride, part);
        EXPECT_EQ(at, -1) << w << "x" << h << " from " << c.box.multiple << ": at (" << at % w
                          << ", " << at / w << ")";
        for (int y = 0; y < part.height; ++y)
            for (int x = part.width; x < stride; ++x)
                ASSERT_EQ(got[(size_t)y * stride + x], 0xDEADBEEF) << "written past the part";
    }
}
} // namespace
