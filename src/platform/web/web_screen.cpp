// The screen in the page: the 640x480 picture converted to RGBA into one ImageData and put on
// the page's 640x480 canvas, which the page then shows scaled to its window (web/fit.js).
#include "media/surface.h"
#include "platform/screen.h"
#include "platform/web/page_names.h"
#include "platform/web/web_backend.h"

#include <emscripten.h>

namespace {
bool g_open;
// The lookup as the canvas wants it: red, green, blue, alpha in memory order.
uint32_t g_rgba_lookup[256];
uint32_t g_rgba[SCREEN_WIDTH * SCREEN_HEIGHT];
const PlatformSurface* g_last_picture;
const uint32_t* g_last_lookup;

// clang-format off
// The test mode reads the canvas back after every 50th frame; the browser keeps such a
// canvas in memory instead of on the graphics card.
EM_JS(int, js_screen_open, (const char* id, int width, int height), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (!canvas) return 0;
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext("2d", {alpha: false, willReadFrequently: !!Module.skyframeTest});
    if (!ctx) return 0;
    Module.skyframeScreen = {ctx: ctx, image: null, width: width, height: height};
    return 1;
});

// The ImageData looks straight at the wasm memory; it is made again when the memory grows.
// The page keeps the moments of the first presents, for the time from load to the title.
EM_JS(void, js_screen_present, (const uint32_t* rgba), {
    const s = Module.skyframeScreen;
    if (!s) return;
    if (Module.presentTimes && Module.presentTimes.length < 100)
        Module.presentTimes.push(performance.now());
    if (!s.image || s.image.data.buffer !== HEAPU8.buffer)
        s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, s.width * s.height * 4),
                                s.width, s.height);
    s.ctx.putImageData(s.image, 0, 0);
    s.presented = true;
});

EM_JS(void, js_screen_close, (), { Module.skyframeScreen = null; });
// clang-format on
} // namespace

ScreenResult screen_open() {
    if (!js_screen_open(page_names::SCREEN_ID, SCREEN_WIDTH, SCREEN_HEIGHT))
        return SCREEN_NO_DEVICE;
    g_open = true;
    return SCREEN_OPEN;
}

void screen_present(const PlatformSurface* picture, const uint32_t lookup[256]) {
    if (!g_open || picture->width != SCREEN_WIDTH || picture->height != SCREEN_HEIGHT) return;
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = lookup[i];
        g_rgba_lookup[i] = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
    }
    surface_convert(picture, g_rgba_lookup, g_rgba, SCREEN_WIDTH);
    js_screen_present(g_rgba);
    g_last_picture = picture;
    g_last_lookup = lookup;
}

void screen_close() {
    js_screen_close();
    g_open = false;
    g_last_picture = nullptr;
    g_last_lookup = nullptr;
}

bool web_last_present(const PlatformSurface** picture, const uint32_t** lookup) {
    if (!g_last_picture) return false;
    *picture = g_last_picture;
    *lookup = g_last_lookup;
    return true;
}
