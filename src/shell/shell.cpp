#include "shell/shell.h"

#include "display/display.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "tasks/tasks.h"

namespace {
// The whole-millisecond form of tick_due, for the deadline of the wait between ticks.
constexpr uint32_t TICK_MS = 50;

// Tick count at which the last tick began.
uint32_t g_last_tick;
// From window creation to the shutdown; a destroyed window gets no more requests.
bool g_window_open;

// What creating the window does: nothing is loaded yet.
void clear_tables() {
    for (SpriteSlot& slot : g_sprites)
        slot.surface = nullptr;
    for (SoundBuffer*& entry : g_sounds)
        entry = nullptr;
}

// Tasks first, so their cleanup functions still find the display and the sound device.
void shut_down() {
    g_window_open = false;
    shutdown_tasks();
    platform_show_cursor(true);
    display_shutdown();
    sound_shutdown();
    platform_window_destroy();
}

// False when the event ends the frame loop.
bool handle_event(const PlatformEvent& event) {
    if (event.kind == PLATFORM_EVENT_QUIT) return false;
    if (!g_window_open) return true;
    if (event.kind == PLATFORM_EVENT_ESCAPE)
        platform_post_close();
    else if (event.kind == PLATFORM_EVENT_CLOSE)
        shut_down();
    return true;
}

void run_tick() {
    g_last_tick = platform_tick_count();
    clear_back_buffer();
    frame_tick();
    present_frame();
}
} // namespace

bool tick_due(uint32_t now, uint32_t last_tick) {
    uint32_t elapsed = now - last_tick;
    float seconds = (float)((double)elapsed * (double)0.001f);
    return (double)seconds >= 0.05;
}

int shell_run() {
    if (!platform_window_create("DEFAULT")) return 0;
    g_window_open = true;
    clear_tables();
    // A failed start leaves what it set up to the end of the process.
    if (!display_init()) {
        platform_message_box("ダイレクトドローの初期化に失敗しました", "", true);
        return 0;
    }
    if (!sound_init()) {
        platform_message_box("ダイレクトサウンドの初期化に失敗しました", "", true);
        return 0;
    }
    g_last_tick = platform_tick_count();
    platform_show_cursor(false);

    // Every pending event before a tick is considered; between ticks the loop sleeps until
    // the next event or the moment the next tick is due, whichever comes first.
    PlatformEvent event;
    for (;;) {
        if (platform_poll_event(&event)) {
            if (!handle_event(event)) return 1;
        } else if (tick_due(platform_tick_count(), g_last_tick)) {
            run_tick();
        } else if (platform_wait_event_until(&event, g_last_tick + TICK_MS)) {
            if (!handle_event(event)) return 1;
        }
    }
}
