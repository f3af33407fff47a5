#include "title_page.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "game_page.h"
#include "page_json.h"
#include "platform/web/page_names.h"
#include "platform/web/web_storage.h"
#include "records/records_session.h"
#include "records_page.h"
#include "run/medal_table.h"
#include "run/stage_pack.h"
#include "shell/play_modes.h"
#include "shell/shell.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

bool g_told_title; // what the page was told last
bool g_tell = true;
int g_practice;       // the stage a practice from the title plays; 0 for none
bool g_practice_left; // the practice's game has left the title

// clang-format off
EM_JS(void, js_show_title, (const char* json), {
    if (Skyframe.title) Skyframe.title.update(JSON.parse(UTF8ToString(json)));
});
// clang-format on

// {"at":true,"set":"classic","sets":["classic","expert"],"reached":5,"bests":["6.65","--",...],
//  "medals":["GOLD","",...]}: the medal each best holds, "" for none (or no medals for the set).
std::string title_json(bool at) {
    const StageSetRecords* set = find_records_set(g_records.store.records, g_records.store.hash);
    std::string json = "{\"at\":" + std::string(at ? "true" : "false") +
                       ",\"set\":" + json_text(played_set_name()) + ",\"sets\":[";
    for (int s = 0; s < SHIPPED_SETS; ++s)
        json += (s ? "," : "") + json_text(SHIPPED_SET_NAMES[s]);
    json += "],\"reached\":" + std::to_string((set ? set->reached : 0) | 1) + ",\"bests\":[";
    std::string medals;
    for (int i = 0; i < g_stage_count; ++i) {
        const uint32_t best = set ? set->stages[i].ticks : 0;
        json += (i ? "," : "") + json_text(best ? stage_time_text(best) : "--");
        medals += (i ? "," : "") +
                  json_text(medal_name(medal_of(g_records.store.medals.stages[i], best)));
    }
    return json + "],\"medals\":[" + medals + "]}";
}

bool at_title() {
    return root_update() == title_wait;
}

} // namespace

void title_page_start() {
    std::string text, error;
    ShippedSet set = SET_CLASSIC;
    if (web_storage_read(page_names::STAGES_KEY, &text, 16) == STORAGE_READ_OK &&
        parse_shipped_set(text, &set) && set != SET_CLASSIC && !use_shipped_set(set, &error))
        std::fprintf(stderr, "skyframe: the %s stages cannot be played: %s\n",
                     SHIPPED_SET_NAMES[set], error.c_str());
}

void title_page_frame() {
    play_frame();
    const bool at = at_title();
    if (g_practice && !at) g_practice_left = true;
    if (g_practice && g_practice_left && at) {
        g_practice = 0;
        g_practice_left = false;
        web_records_restart(0);
        play_mode_play(0);
        shell_set_tick_hooks(play_mode_hooks());
        g_tell = true;
    }
    if (!g_tell && at == g_told_title) return;
    g_tell = false;
    g_told_title = at;
    js_show_title(title_json(at).c_str());
}

// The title's set of stages (STAGES: on the menu): the shipped set `set` becomes the game's with
// its records, and is kept for the next visit. 0 when the set stays (not at the title, or it
// cannot be played: then a line on the console says why).
extern "C" EMSCRIPTEN_KEEPALIVE int web_title_set(int set) {
    ShippedSet now;
    if (!at_title() || g_practice || set < 0 || set >= SHIPPED_SETS || !played_shipped_set(&now))
        return 0;
    std::string error;
    if (!use_shipped_set((ShippedSet)set, &error)) {
        std::fprintf(stderr, "skyframe: the %s stages cannot be played: %s\n",
                     SHIPPED_SET_NAMES[set], error.c_str());
        use_shipped_set(now, &error);
        return 0;
    }
    web_records_restart(0);
    web_storage_write(page_names::STAGES_KEY, SHIPPED_SET_NAMES[set]);
    g_tell = true;
    return 1;
}

// PRACTICE on the menu: a game from `stage`, reached in the set in play, starts at once; its
// records are kept as the desktop's --stage keeps them. 0 when it cannot start.
extern "C" EMSCRIPTEN_KEEPALIVE int web_title_practice(int stage) {
    if (!at_title() || g_practice || stage < 1 || stage > g_stage_count) return 0;
    const StageSetRecords* set = find_records_set(g_records.store.records, g_records.store.hash);
    if (!(((set ? set->reached : 0) | 1) & (1u << (stage - 1)))) return 0;
    g_practice = stage;
    web_records_restart(stage);
    play_mode_play(stage);
    shell_set_tick_hooks(play_mode_hooks());
    return 1;
}
