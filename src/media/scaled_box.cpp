/*
 * Fits the picture's 4:3 shape to an output and centres it by halving the leftover space.
 */
#include "media/scaled_box.h"

#include "media/screen_size.h"

#include <algorithm>
#include <cstdint>

ScaledBox sharp_box(int output_w, int output_h) {
    // The full height where the output is wider than 4:3, else the full width.
    int w = output_w, h = output_h;
    // Cross-multiplied in 64 bits against overflow: 1920x1080 compares 921600 with 691200, so w
    // becomes 1440.
    if ((int64_t)w * SCREEN_HEIGHT > (int64_t)h * SCREEN_WIDTH)
        w = (int)((int64_t)h * SCREEN_WIDTH / SCREEN_HEIGHT);
    else
        h = (int)((int64_t)w * SCREEN_HEIGHT / SCREEN_WIDTH);
    const int multiple = std::max(1, (h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
    return {(output_w - w) / 2, (output_h - h) / 2, w, h, multiple};
}

ScaledBox integer_box(int output_w, int output_h) {
    // An 800x400 output gives 0, raised to 1; y is then -40.
    const int k = std::max(1, std::min(output_w / SCREEN_WIDTH, output_h / SCREEN_HEIGHT));
    const int w = SCREEN_WIDTH * k, h = SCREEN_HEIGHT * k;
    return {(output_w - w) / 2, (output_h - h) / 2, w, h, k};
}
