// The page's assists, as its settings panel (assist.js) sets them: the game's speed, the aim
// line and fire as a toggle, which the shell applies as on the desktop, the timer, and the pause
// plate in the words of a touch screen. Once a frame the page is told what its hints and labels
// follow: the title or a stage in play, the keys the last tick played, and whether a stage was ever
// cleared.
#include "page_assist.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "platform/platform.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"
#include "shell/game_speed.h"
#include "shell/shell.h"

#include <emscripten.h>

namespace {

const char* const TOUCH_PAUSE_TEXT = "PAUSED — Tap ▶ to resume";

// What the page's scripts were told last: the tick, the speed, the aim line and the timer.
uint64_t g_told_tick = ~(uint64_t)0;
int g_told_speed;
bool g_told_aim;
bool g_told_timer;

enum Scene : int { SCENE_OTHER = 0, SCENE_TITLE = 1, SCENE_STAGE = 2 };

// clang-format off
EM_JS(void, js_assist_frame, (int scene, int stage, int keys, int cleared), {
    if (Module.onAssistFrame) Module.onAssistFrame(scene, stage, keys, !!cleared);
});
// S and A while paused changed the speed or the aim line, or T the timer: the panel shows it
// (and keeps the speed and the aim line; the records keep the timer's choice).
EM_JS(void, js_assist_changed, (int speed, int aim, int timer), {
    if (Module.onAssistChanged) Module.onAssistChanged(speed, !!aim, !!timer);
});
// clang-format on

// Some stage of any set has been cleared at any speed.
bool ever_cleared() {
    for (const StageSetRecords& set : g_records.store.records.sets)
        for (int stage = 0; stage < MAX_STAGES; ++stage)
            if (set.stages[stage].ticks || !set.slowed[stage].empty()) return true;
    return false;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void web_page_assist(int speed, int aim, int fire_toggle) {
    int percent = FULL_SPEED;
    for (int s : GAME_SPEEDS)
        if (s == speed) percent = s;
    if (percent != platform_preferences().speed) shell_set_speed(percent);
    PlatformPreferences preferences = platform_preferences();
    preferences.aim = aim != 0;
    preferences.fire_toggle = fire_toggle != 0;
    platform_set_preferences(preferences);
    g_told_speed = preferences.speed;
    g_told_aim = preferences.aim;
}

// The panel's timer: as T turns it on or off.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_timer(int shown) {
    if (g_timer.shown != (shown != 0)) shell_handle_event(PlatformEvent{PLATFORM_EVENT_TIMER});
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_page_touch_words(int touch) {
    shell_set_pause_text(touch ? TOUCH_PAUSE_TEXT : nullptr);
}

void web_assist_frame() {
    const PlatformPreferences& preferences = platform_preferences();
    if (preferences.speed != g_told_speed || preferences.aim != g_told_aim ||
        g_timer.shown != g_told_timer) {
        g_told_speed = preferences.speed;
        g_told_aim = preferences.aim;
        g_told_timer = g_timer.shown;
        js_assist_changed(g_told_speed, g_told_aim ? 1 : 0, g_told_timer ? 1 : 0);
    }
    const RecordKeeper& keeper = g_records.keeper;
    if (keeper.tick == g_told_tick) return;
    g_told_tick = keeper.tick;
    const Scene scene = root_update() == title_wait ? SCENE_TITLE
                        : g_timer.stage_shown       ? SCENE_STAGE
                                                    : SCENE_OTHER;
    const int keys = keeper.session.runs.empty() ? 0 : keeper.session.runs.back().keys;
    js_assist_frame(scene, keeper.stage, keys, ever_cleared() ? 1 : 0);
}
