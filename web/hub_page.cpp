#include "hub_page.h"

#include "records/records_session.h"
#include "run/hub_names.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, js_hub_best, (const char* key, const char* stage, int number), {
    if (Skyframe.hub && Skyframe.hub.best)
        Skyframe.hub.best(UTF8ToString(key), UTF8ToString(stage), number);
});
EM_JS(void, js_hub_attempt, (const char* stage, int number), {
    if (Skyframe.hub && Skyframe.hub.attempt) Skyframe.hub.attempt(UTF8ToString(stage), number);
});
// clang-format on

uint64_t g_attempt_seen; // the tick the last attempt told of was set up on
bool g_game_asked;       // the next game's attempt has been told of since the last game

// Stage 3 of the shipped set is "shipped:03", the shipped game "game"; any other set's stage is
// named by the page (a hub stage it plays as a pack of one), so it is empty here.
std::string shipped_name(int stage) {
    if (!g_records.store.shipped) return "";
    return stage ? hub_shipped_name(stage) : HUB_GAME;
}

} // namespace

void hub_page_best(const KeepResult& result, const std::string& replay_key) {
    // A slowed best is the player's own: the hub's boards here are of full-speed runs.
    if (!result.best || result.run.kind == KEPT_REACHED || result.run.speed != HUB_SPEED_FULL)
        return;
    const int stage = result.run.kind == KEPT_GAME ? 0 : result.run.stage;
    js_hub_best(replay_key.c_str(), shipped_name(stage).c_str(), stage);
}

void hub_page_frame() {
    const RecordKeeper& k = g_records.keeper;
    // The game's time runs from the title's Space: its session is asked for while the title is
    // up, so that it is older than the run by the time the run arrives.
    if (!k.in_game) {
        if (!g_game_asked) js_hub_attempt(shipped_name(0).c_str(), 0);
        g_game_asked = true;
        return;
    }
    g_game_asked = false;
    if (!k.attempt_start || k.attempt_start == g_attempt_seen) return;
    g_attempt_seen = k.attempt_start;
    js_hub_attempt(shipped_name(k.stage).c_str(), k.stage);
}
