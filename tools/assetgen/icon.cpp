// The window icon and the palette's own picture.
#include "art.h"
#include "palette.h"

#include <cmath>

Canvas draw_palette_swatch() {
    Canvas c = canvas_make(16, 16);
    for (int i = 0; i < 256; ++i)
        put(c, i % 16, i / 16, (uint8_t)i);
    return c;
}

Canvas draw_icon(int size) {
    // The balloon in its brass ring with the nozzle aimed down to the left, on the dusk sky;
    // every pixel is one of a few fixed shades, so the icon keeps to 16 colours. The shapes are
    // laid out on a 32-pixel grid and measured in units of s, so the 16-pixel icon is the same
    // picture drawn afresh at its own size, not a shrunk one.
    const double s = (double)size / 32.0, mid = 16.0 * s;
    const int last = size - 1;
    Canvas c = canvas_make(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool high = dither(0, 2, (double)y / (double)last * 1.2 - 0.1, x, y) == 0;
            put(c, x, y, high ? SKY + 3 : SKY + 9);
        }
    const double ux = -0.70710678, uy = 0.70710678; // nozzle direction
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = ((double)x + 0.5 - mid) / s, dy = ((double)y + 0.5 - mid) / s;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
            if (along > 8.0 && along < 16.5 && std::fabs(across) < (along > 13.0 ? 4.0 : 3.0)) {
                put(c, x, y, along > 13.0 ? RED + 5 : across < 0.0 ? STEEL + 6 : STEEL + 4);
                continue;
            }
            if (r >= 12.0 && r <= 14.6) {
                const double lit = (-dx - dy) / r;
                put(c, x, y, lit > 0.5 ? BRASS + 7 : lit > -0.4 ? BRASS + 5 : BRASS + 3);
            }
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = ((double)x + 0.5 - mid) / (9.5 * s);
            const double dy = ((double)y + 0.5 - 15.0 * s) / (9.5 * s);
            if (dx * dx + dy * dy > 1.0) continue;
            const double lit = sphere_light(dx, dy);
            put(c, x, y, lit > 0.8 ? RED + 6 : lit > 0.5 ? RED + 4 : lit > 0.3 ? RED + 3 : RED + 2);
        }
    if (size >= 32) {
        put(c, 12, 10, C_WHITE);
        put(c, 11, 11, C_WHITE);
        put(c, 16, 25, RED + 3);
    } else {
        put(c, 6, 5, C_WHITE);
    }
    // Outline what stands in front of the sky.
    const Canvas before = c;
    auto sky_at = [&](int x, int y) {
        const uint8_t v = get(before, x, y);
        return v == SKY + 3 || v == SKY + 9 || v == C_MAGENTA;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (sky_at(x, y) &&
                (!sky_at(x - 1, y) || !sky_at(x + 1, y) || !sky_at(x, y - 1) || !sky_at(x, y + 1)))
                put(c, x, y, C_INK);
    return c;
}
