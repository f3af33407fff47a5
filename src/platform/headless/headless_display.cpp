/*
 * Keeps a screen in memory: a present stores the picture's indices and its lookup, and the first
 * read afterwards converts them to colours. Further reads return the same buffer until another
 * present clears g_converted. Opening fails with whichever step was set beforehand, and presents
 * count only while the screen is open.
 */
#include "media/surface.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"

#include <cstring>

namespace {
ScreenResult g_fail_at = SCREEN_OPEN;
bool g_open;
uint32_t g_presents;
uint32_t g_screen[SCREEN_WIDTH * SCREEN_HEIGHT];
// The last presented frame as it was presented: its palette indices and lookup. They are turned
// into g_screen's colours only when someone reads the screen, so a present costs a copy.
uint8_t g_presented[SCREEN_WIDTH * SCREEN_HEIGHT];
uint32_t g_presented_lookup[256];
// Starts true, so a read before any present returns the zeroed g_screen without converting.
bool g_converted = true;
} // namespace

void headless_fail_screen_at(ScreenResult step) {
    g_fail_at = step;
}
void headless_fail_display_open(bool fail) {
    g_fail_at = fail ? SCREEN_NO_DEVICE : SCREEN_OPEN;
}
bool headless_screen_is_open() {
    return g_open;
}
const uint32_t* headless_screen_pixels() {
    if (!g_converted) {
        // A temporary view that borrows g_presented: its rows are packed, so the pitch equals the
        // width, and key 256 matches no 8-bit pixel.
        const PlatformSurface frame = {g_presented, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH,
                                       256,         nullptr,      nullptr,       nullptr,
                                       false,       nullptr,      nullptr};
        surface_convert(&frame, g_presented_lookup, g_screen, SCREEN_WIDTH);
        g_converted = true;
    }
    return g_screen;
}
uint32_t headless_present_count() {
    return g_presents;
}
void headless_lose_surfaces() {
    surfaces_mark_lost();
}

void headless_display_reset() {
    g_fail_at = SCREEN_OPEN;
    g_open = false;
    g_presents = 0;
}

ScreenResult screen_open() {
    if (g_fail_at != SCREEN_OPEN) return g_fail_at;
    g_open = true;
    return SCREEN_OPEN;
}

void screen_present(const PlatformSurface* picture, const uint32_t lookup[256]) {
    if (!g_open || picture->width != SCREEN_WIDTH || picture->height != SCREEN_HEIGHT) return;
    // Copied row by row because the picture's pitch may differ from its width.
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
        std::memcpy(g_presented + y * SCREEN_WIDTH, picture->pixels + (size_t)y * picture->pitch,
                    SCREEN_WIDTH);
    // The lookup is copied too, so palette changes made after the present can't recolour this
    // frame.
    std::memcpy(g_presented_lookup, lookup, sizeof g_presented_lookup);
    g_converted = false;
    ++g_presents;
}

void screen_close() {
    g_open = false;
}
