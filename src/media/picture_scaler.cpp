#include "media/picture_scaler.h"

#include "media/screen_size.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int SEAMS = SCREEN_WIDTH - 1;

// (a * (256 - w) + b * w + 128) >> 8 for each byte: the sum fits 16 bits, so the compiler runs
// it many lanes at a time.
void blend_bytes(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* w, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        out[i] = (uint8_t)((uint16_t)(a[i] * (256 - w[i]) + b[i] * w[i] + 128) >> 8);
}

// The same with one weight for every byte: a seam row from two lines.
void blend_lines(uint8_t* out, const uint8_t* a, const uint8_t* b, uint16_t w, size_t bytes) {
    const uint16_t v = (uint16_t)(256 - w);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = (uint8_t)((uint16_t)(a[i] * v + b[i] * w + 128) >> 8);
}

// The line of the picture's row `row` for columns [left, left + width) of the box: the row
// looked up, its seams blended, and each column's pick. Rows come in order, so the line kept of
// the lower row is the one given up.
const uint32_t* line_of(PictureScaler* s, const PlatformSurface* picture,
                        const uint32_t lookup[256], int row, int left, int width) {
    for (int i = 0; i < 2; ++i)
        if (s->line_row[i] == row) return s->lines[i].data();
    const int slot = s->line_row[0] <= s->line_row[1] ? 0 : 1;
    s->line_row[slot] = row;
    const uint8_t* src = picture->pixels + (size_t)row * (size_t)picture->pitch;
    uint32_t* colours = s->colours.data();
    for (int c = 0; c < SCREEN_WIDTH; ++c)
        colours[c] = lookup[src[c]];
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(colours);
    if (s->seamed)
        blend_bytes(reinterpret_cast<uint8_t*>(colours + SCREEN_WIDTH), bytes, bytes + 4,
                    s->seam_weights.data(), (size_t)SEAMS * 4);
    uint32_t* line = s->lines[slot].data();
    const uint16_t* picks = s->picks.data() + left;
    for (int x = 0; x < width; ++x)
        line[x] = colours[picks[x]];
    return line;
}
} // namespace

BoxAxis box_columns(const ScaledBox& box) {
    return {box.x, box.w, box.h, true};
}

BoxAxis box_rows(const ScaledBox& box) {
    return {box.y, box.h, box.w, false};
}

int renderer_sample(const BoxAxis& axis, int i, int size) {
    // The rasteriser's own single-precision steps, in its order: the rectangle's texture
    // coordinate is a plane whose slope is across / (n * across), set up from the rectangle's
    // top right corner (coordinate 1 across, 0 down) at its pixel centre; a pixel's coordinate
    // is a fused multiply-add at its whole position; the sampler scales it to the picture and
    // rounds it to the nearest 256th. Exact arithmetic differs on a sample that falls within
    // about 1/32 of a 256th of halfway: at 1066x800 and 933x700, a few columns and rows.
    const float slope = (float)axis.across * (1.0f / ((float)axis.n * (float)axis.across));
    const float corner = axis.columns ? 1.0f - slope * ((float)(axis.start + axis.n) - 0.5f)
                                      : 0.0f - slope * ((float)axis.start - 0.5f);
    const float at = std::fmaf(slope, (float)(axis.start + i), corner);
    return (int)std::nearbyint(at * (float)size * 256.0f) - 128;
}

std::vector<ScaleTap> scale_taps(int source, int multiple, const BoxAxis& axis) {
    std::vector<ScaleTap> taps((size_t)axis.n);
    const int last = source * multiple - 1;
    // A box of exactly the multiple's size is the enlargement alone, unfiltered, as the
    // renderer draws it.
    if (axis.n == source * multiple) {
        for (int i = 0; i < axis.n; ++i)
            taps[(size_t)i] = {(uint16_t)(i / multiple), (uint16_t)(i / multiple), 0};
        return taps;
    }
    for (int i = 0; i < axis.n; ++i) {
        // A fraction that rounds up to a whole pixel is the next pixel alone, as the renderer
        // has it (a weight capped at 255 would blend in 1/256 of the pixel before).
        const int at = renderer_sample(axis, i, source * multiple);
        const int below = at >> 8, weight = at & 0xFF;
        const int a = std::clamp(below, 0, last) / multiple;
        const int b = std::clamp(below + 1, 0, last) / multiple;
        const bool plain = a == b || weight == 0;
        taps[(size_t)i] = {(uint16_t)a, (uint16_t)(plain ? a : b), (uint16_t)(plain ? 0 : weight)};
    }
    return taps;
}

void picture_scaler_fit(PictureScaler* s, const ScaledBox& box) {
    const ScaledBox& was = s->box;
    if (was.x == box.x && was.y == box.y && was.w == box.w && was.h == box.h &&
        was.multiple == box.multiple)
        return;
    s->box = box;
    const int w = box.w;
    s->rows = scale_taps(SCREEN_HEIGHT, box.multiple, box_rows(box));
    s->colours.assign(SCREEN_WIDTH + SEAMS, 0);
    s->seam_weights.assign((size_t)SEAMS * 4, 0);
    s->picks.resize((size_t)w);
    s->seamed = false;
    const std::vector<ScaleTap> columns = scale_taps(SCREEN_WIDTH, box.multiple, box_columns(box));
    for (int x = 0; x < w; ++x) {
        const ScaleTap t = columns[(size_t)x];
        s->picks[(size_t)x] = (uint16_t)(t.weight ? SCREEN_WIDTH + t.a : t.a);
        if (t.weight) std::fill_n(s->seam_weights.begin() + 4 * t.a, 4, (uint8_t)t.weight);
        s->seamed = s->seamed || t.weight;
    }
    for (std::vector<uint32_t>& line : s->lines)
        line.assign((size_t)w, 0);
}

void picture_scaler_draw(PictureScaler* s, const PlatformSurface* picture,
                         const uint32_t lookup[256], int left, int top, int width, int height,
                         uint32_t* out, int32_t out_stride) {
    // A new picture: nothing kept of the last one.
    s->line_row[0] = s->line_row[1] = -1;
    const size_t bytes = (size_t)width * sizeof(uint32_t);
    for (int y = top; y < top + height; ++y, out += out_stride) {
        const ScaleTap t = s->rows[(size_t)y];
        const uint32_t* a = line_of(s, picture, lookup, t.a, left, width);
        if (!t.weight) {
            std::memcpy(out, a, bytes);
            continue;
        }
        const uint32_t* b = line_of(s, picture, lookup, t.b, left, width);
        blend_lines(reinterpret_cast<uint8_t*>(out), reinterpret_cast<const uint8_t*>(a),
                    reinterpret_cast<const uint8_t*>(b), t.weight, bytes);
    }
}
