#include "window_host.h"

#include "display/display.h"
#include "display/plate.h"
#include "game/live_tasks.h"
#include "platform/platform.h"
#include "run/key_script.h"
#include "run/tick_clock.h"

#include <cstdio>

// The window paces its ticks by the machine's clock and reads the machine's keyboard, while the
// game reads the tick input that sim_run hands the platform: the scripted clock and the tick's
// keys. So a run shown here is the run the headless simulator gives for the same key script.
namespace {

uint32_t g_last_tick_real; // the machine's clock when the last tick began
bool g_close_requested;    // Escape, or the window's close button
bool g_paused;             // P: no tick runs, the last frame stays under the plate

void handle(const PlatformEvent& event) {
    if (event.kind == PLATFORM_EVENT_ESCAPE || event.kind == PLATFORM_EVENT_CLOSE ||
        event.kind == PLATFORM_EVENT_QUIT)
        g_close_requested = true;
    if (event.kind == PLATFORM_EVENT_PAUSE || event.kind == PLATFORM_EVENT_RESUME)
        g_paused = event.kind == PLATFORM_EVENT_PAUSE;
    PictureBox balloon;
    if (event.kind == PLATFORM_EVENT_PAUSE)
        show_pause_plate(live_balloon_box(&balloon) ? &balloon : nullptr);
    if (event.kind == PLATFORM_EVENT_REDRAW && g_paused) present_frame();
}

bool open_window() {
    if (!platform_window_create("skyframe-sim")) {
        std::fputs("skyframe-sim: cannot open a window\n", stderr);
        return false;
    }
    if (!sim_start_devices()) return false;
    g_last_tick_real = platform_clock();
    return true;
}

// Handles the window's events until TICK_MS have passed since the last tick began, then reads
// the keyboard once: the keys held then and those tapped since the tick before.
uint8_t window_tick_keys(uint8_t scripted, bool keyboard_plays) {
    PlatformEvent event;
    for (;;) {
        while (platform_poll_event(&event))
            handle(event);
        if (g_close_requested || platform_clock() - g_last_tick_real >= TICK_MS) break;
        if (platform_wait_event_until(&event, g_last_tick_real + TICK_MS)) handle(event);
    }
    const TickInput machine = platform_read_input();
    g_last_tick_real = machine.clock_ms;
    const uint8_t keyboard = machine.keys & (KEY_BIT_UP | KEY_BIT_DOWN | KEY_BIT_SPACE);
    const uint8_t keys = keyboard_plays ? keyboard : scripted;
    return g_close_requested ? (uint8_t)(keys | KEY_BIT_ESCAPE) : keys;
}

// A replay that ran to its end (to game clear, say) stays on its last frame until a key is
// pressed or the window is closed; a window nobody sees (SDL's dummy driver) closes at once.
void hold_last_frame() {
    if (!platform_window_seen()) return;
    std::fputs("skyframe-sim: the run is over; press a key to close the window\n", stderr);
    PlatformEvent event;
    for (;;) {
        if (!platform_wait_event_until(&event, platform_clock() + 1000)) continue;
        if (event.kind == PLATFORM_EVENT_REDRAW) present_frame();
        if (event.kind == PLATFORM_EVENT_KEY || event.kind == PLATFORM_EVENT_ESCAPE ||
            event.kind == PLATFORM_EVENT_CLOSE || event.kind == PLATFORM_EVENT_QUIT)
            return;
    }
}

void close_window() {
    platform_window_destroy();
}

} // namespace

const SimHost g_window_host = {open_window, window_tick_keys, hold_last_frame, close_window, true,
                               true};
