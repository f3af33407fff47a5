// skyframe-bench-present-loop MODE SECONDS [pad] [integer] [gpu|cpu]
//   MODE busy: poll events and the clock without ever sleeping (what the loop did on its first
//              platform);
//   MODE wait: sleep in platform_wait_event_until, as the game does;
//   MODE wait-ceil: sleep in SDL_WaitEventTimeout for the whole milliseconds left on the tick
//              counter, rounded up, with nothing finer.
// Each tick converts one 640x480 8-bit frame through the palette and presents it, nothing more.
// With "pad", a virtual gamepad (SDL's virtual joystick, a game controller) is attached first:
// while a pad is attached SDL's event wait polls. With "integer" the picture is shown in whole
// multiples, else sharp (the game's default). With "gpu" or "cpu" the picture is scaled by the
// renderer or by the processor's own scaler, else as the game chooses.
// At the end it prints the processor share and how late each tick started against the moment
// the tick counter reached the tick's due time (when a busy poll starts it).
#include "media/surface.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "run/tick_clock.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

enum Mode { BUSY, WAIT, WAIT_CEIL };

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 +
           (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec * 1e-6;
}

bool wait_ceil(PlatformEvent* event, uint32_t due_tick) {
    int32_t left = (int32_t)(due_tick - platform_clock());
    if (left <= 0) return false;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, left)) return false;
    event->kind = PLATFORM_EVENT_OTHER;
    return true;
}

// The frame changes every tick, so that every present has new pixels to convert, and is shown.
// Out of main, as the game's frame loop shows its frames: the compiler takes main's loops for
// loops run once and does not vectorise what it would inline of the present there.
[[gnu::noinline]] void draw_and_present(PlatformSurface* frame, uint32_t tick,
                                        const uint32_t lookup[256]) {
    for (int y = 0; y < frame->height; ++y)
        std::memset(frame->pixels + (size_t)y * frame->pitch, (int)((tick + (uint32_t)y) & 0xFF),
                    (size_t)frame->width);
    screen_present(frame, lookup);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[(size_t)(p * (double)(v.size() - 1))];
}
} // namespace

int main(int argc, char** argv) {
    bool pad = false, integer = false;
    PlatformRender render = RENDER_AUTO;
    int known = 0;
    for (int i = 3; i < argc; ++i) {
        const bool gpu = !std::strcmp(argv[i], "gpu"), cpu = !std::strcmp(argv[i], "cpu");
        if (gpu || cpu) render = gpu ? RENDER_GPU : RENDER_CPU;
        pad = pad || !std::strcmp(argv[i], "pad");
        integer = integer || !std::strcmp(argv[i], "integer");
        known += gpu || cpu || !std::strcmp(argv[i], "pad") || !std::strcmp(argv[i], "integer");
    }
    if (argc < 3 || argc - 3 != known) {
        std::fprintf(stderr, "usage: %s busy|wait|wait-ceil SECONDS [pad] [integer] [gpu|cpu]\n",
                     argv[0]);
        return 2;
    }
    PlatformPreferences preferences;
    preferences.scale = integer ? SCALE_INTEGER : SCALE_SHARP;
    preferences.render = render;
    platform_set_preferences(preferences);
    const Mode mode = !std::strcmp(argv[1], "busy")   ? BUSY
                      : !std::strcmp(argv[1], "wait") ? WAIT
                                                      : WAIT_CEIL;
    const double seconds = std::atof(argv[2]);
    if (!platform_window_create("present loop") || screen_open() != SCREEN_OPEN) {
        std::fprintf(stderr, "no window or screen\n");
        return 1;
    }
    if (pad) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        if (SDL_JoystickAttachVirtualEx(&desc) < 0) {
            std::fprintf(stderr, "no virtual pad (%s)\n", SDL_GetError());
            return 1;
        }
    }
    PlatformSurface* frame = surface_create(SCREEN_WIDTH, SCREEN_HEIGHT);
    uint32_t lookup[256];
    for (uint32_t i = 0; i < 256; ++i)
        lookup[i] = i * 0x010101u;

    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const double cpu_start = cpu_seconds();
    std::vector<double> late_ms;
    uint32_t last_tick = platform_clock();
    PlatformEvent event;
    while (Clock::now() < end) {
        if (platform_poll_event(&event)) continue;
        const uint32_t due = last_tick + TICK_MS;
        if ((int32_t)(platform_clock() - due) >= 0) {
            const Clock::time_point begun = Clock::now();
            late_ms.push_back(
                std::chrono::duration<double, std::milli>(begun - sdl_time_of_tick(due)).count());
            last_tick = platform_clock();
            draw_and_present(frame, last_tick, lookup);
        } else if (mode == WAIT) {
            platform_wait_event_until(&event, due);
        } else if (mode == WAIT_CEIL) {
            wait_ceil(&event, due);
        }
    }
    const double cpu = cpu_seconds() - cpu_start;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    size_t within = 0;
    for (double l : late_ms)
        if (l <= 1.0) ++within;
    // No renderer: the processor scales into the window's surface.
    SDL_RendererInfo renderer{};
    if (SDL_GetRendererInfo(SDL_GetRenderer(sdl_window()), &renderer) != 0)
        renderer.name = "none (the processor's scaler)";
    std::printf("mode %s%s%s, renderer %s: %zu ticks in %.1f s, cpu %.3f s = %.1f%% of a core; "
                "tick start late by median %.3f ms, p99 %.3f ms, max %.3f ms; "
                "%.2f%% within 1 ms\n",
                argv[1], pad ? " with a pad" : "", integer ? ", integer" : ", sharp", renderer.name,
                late_ms.size(), wall, cpu, 100.0 * cpu / wall, percentile(late_ms, 0.5),
                percentile(late_ms, 0.99), percentile(late_ms, 1.0),
                100.0 * (double)within / (double)late_ms.size());
    surface_release(frame);
    screen_close();
    platform_window_destroy();
    return 0;
}
