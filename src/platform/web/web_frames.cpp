// The page's frame loop and what its tests read: every 50th frame of the test mode, the picture
// shown last, and the end of a test run.
#include "media/surface.h"
#include "platform/web/web_backend.h"

#include <emscripten.h>

namespace {

// A presented picture as the page's tests read it: the palette indices and the palette as
// red, green, blue triples. In test mode it joins the frames, with a count of the canvas's
// pixels that do not show those indices through that palette; else it is the latest.
// clang-format off
EM_JS(void, js_capture,
      (int tick, const uint8_t* pixels, int pitch, const uint32_t* lookup, int test_frame), {
    // A timing run (frames=0 in the address) keeps no frames: their copies would cost the
    // garbage collector's pauses in the ticks it times.
    if (test_frame && Module.skyframeTest.noFrames) return;
    const w = 640, h = 480;
    const indices = new Uint8Array(w * h);
    for (let y = 0; y < h; ++y)
        indices.set(HEAPU8.subarray(pixels + y * pitch, pixels + y * pitch + w), y * w);
    const palette = new Uint8Array(768);
    for (let i = 0; i < 256; ++i) {
        const c = HEAPU32[(lookup >> 2) + i];
        palette[3 * i] = (c >> 16) & 255;
        palette[3 * i + 1] = (c >> 8) & 255;
        palette[3 * i + 2] = c & 255;
    }
    const frame = {tick: tick, indices: indices, palette: palette, canvasDiffering: -1};
    if (!test_frame) {
        Module.skyframeLatest = frame;
        return;
    }
    const shown = Module.skyframeScreen.ctx.getImageData(0, 0, w, h).data;
    let differing = 0;
    for (let i = 0; i < w * h; ++i) {
        const p = 3 * indices[i];
        if (shown[4 * i] !== palette[p] || shown[4 * i + 1] !== palette[p + 1] ||
            shown[4 * i + 2] !== palette[p + 2])
            ++differing;
    }
    frame.canvasDiffering = differing;
    Module.skyframeTest.frames.push(frame);
});
// clang-format on

// clang-format off
EM_JS(void, js_test_done, (int ticks, const char* error, const double* times, int count), {
    const t = Module.skyframeTest;
    t.ticks = ticks;
    t.tickTimes = Array.from(HEAPF64.subarray(times >> 3, (times >> 3) + count));
    t.error = error ? UTF8ToString(error) : "";
    t.state = error ? "failed" : "done";
});
// clang-format on

// clang-format off
// The page shows what the frame presented (web/fit.js) once the frame is done, outside the ticks.
EM_JS(void, js_frame_end, (), {
    if (Module.onFrameEnd) Module.onFrameEnd();
});
// clang-format on

void (*g_frame)();

void run_frame() {
    g_frame();
    js_frame_end();
}

bool capture(int tick, bool test_frame) {
    const PlatformSurface* picture;
    const uint32_t* lookup;
    if (!web_last_present(&picture, &lookup)) return false;
    js_capture(tick, picture->pixels, picture->pitch, lookup, test_frame);
    return true;
}

} // namespace

// The picture shown last, for the page's tests in either mode; 0 before the first present.
extern "C" EMSCRIPTEN_KEEPALIVE int web_capture_latest() {
    return capture(0, false) ? 1 : 0;
}

void web_run_frames(void (*frame)()) {
    g_frame = frame;
    emscripten_set_main_loop(run_frame, 0, false);
}

void web_stop_frames() {
    emscripten_cancel_main_loop();
}

bool web_test_frame(int tick) {
    return capture(tick, true);
}

void web_test_done(int ticks, const char* error, const double* tick_ms, int count) {
    js_test_done(ticks, error, tick_ms, count);
}
