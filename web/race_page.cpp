#include "race_page.h"

#include "records/ghost.h"
#include "records/race_overlay.h"
#include "run/key_script.h"

#include <emscripten.h>

#include <string>

namespace {

GhostMode g_told_mode = GHOST_OFF;
bool g_told_keys = false;

// clang-format off
// What the page says of the race: 0 the ghost's mode ("best", "solver", "off"), 1 "on" when the
// keys are shown, 2 the replay given to race; its size in UTF-8 bytes, -1 when there is none.
EM_JS(int, js_race_value_size, (int what), {
    const ghost = Skyframe.ghost;
    const value = !ghost ? null : what === 0 ? ghost.mode : what === 1 ? (ghost.keysShown ? "on" : "")
                                  : ghost.given;
    Module.raceValue = value;
    return typeof value === "string" ? lengthBytesUTF8(value) : -1;
});
EM_JS(void, js_race_value_copy, (char* buffer, int size), {
    stringToUTF8(Module.raceValue, buffer, size + 1);
});
// Whether the page's menu changed the ghost's mode since the last frame.
EM_JS(int, js_race_menu_changed, (), {
    const ghost = Skyframe.ghost;
    if (!ghost || !ghost.menuChanged) return 0;
    ghost.menuChanged = false;
    return 1;
});
// A change of the mode or the keys shown, for the page's menu; `keep` for the page to keep it (a
// race's ghost turned on is this page's alone).
EM_JS(void, js_race_changed, (const char* mode, int keys_shown, int keep), {
    if (Skyframe.ghost) Skyframe.ghost.changed(UTF8ToString(mode), !!keys_shown, !!keep);
});
// For the page's tests: where the ghost is drawn now (Skyframe.test.ghostNow, null when it is
// not), and in a test run on every tick it is ([tick, x, y, at its goal] in .ghostTicks).
EM_JS(void, js_note_ghost, (int tick, int shown, int index, int sx, int sy, int at_goal), {
    const t = Skyframe.test;
    if (!t) return;
    t.ghostNow = shown ? {index : index, x : sx, y : sy, atGoal : !!at_goal} : null;
    if (!tick || !shown) return;
    t.ghostTicks = t.ghostTicks || [];
    t.ghostTicks.push([ tick, sx, sy, !!at_goal ]);
});
// clang-format on

std::string race_value(int what) {
    const int size = js_race_value_size(what);
    if (size < 0 || (size_t)size > KEY_FILE_MAX_BYTES) return "";
    std::string value((size_t)size + 1, '\0');
    js_race_value_copy(value.data(), size);
    value.resize((size_t)size);
    return value;
}

// The ghost's mode as the page has it: what G turns on, when it is not off.
void take_page_mode() {
    GhostMode mode = GHOST_OFF;
    parse_ghost_mode(race_value(0), &mode);
    g_ghost.mode = mode;
    if (mode != GHOST_OFF) g_ghost.chosen = mode;
}

} // namespace

void web_race_start(int stage) {
    take_page_mode();
    g_keys_view.shown = race_value(1) == "on";
    const std::string given = race_value(2);
    g_told_mode = g_ghost.mode;
    g_told_keys = g_keys_view.shown;
    if (stage <= 0 || given.empty()) return;
    ghost_race_given(given, stage);
    if (g_ghost.mode == g_told_mode) return;
    g_told_mode = g_ghost.mode;
    js_race_changed(ghost_mode_name(g_told_mode), g_told_keys ? 1 : 0, 0);
}

void web_race_note(int tick) {
    if (tick && g_ghost.mode == GHOST_OFF) return; // a test run without a ghost: nothing to note
    GhostPlace at;
    const bool shown = ghost_place(&at);
    js_note_ghost(tick, shown ? 1 : 0, (int)g_ghost.index, shown ? at.sx : 0, shown ? at.sy : 0,
                  shown && at.at_goal ? 1 : 0);
}

void web_race_frame() {
    web_race_note(0);
    if (js_race_menu_changed()) {
        take_page_mode();
        g_told_mode = g_ghost.mode;
    }
    if (g_ghost.mode == g_told_mode && g_keys_view.shown == g_told_keys) return;
    g_told_mode = g_ghost.mode;
    g_told_keys = g_keys_view.shown;
    js_race_changed(ghost_mode_name(g_told_mode), g_told_keys ? 1 : 0, 1);
}
