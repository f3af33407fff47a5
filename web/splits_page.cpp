#include "splits_page.h"

#include "game/flow.h"
#include "page_json.h"
#include "records/records_session.h"

#include <emscripten.h>

#include <string>

namespace {

// clang-format off
EM_JS(void, js_show_splits_records, (const char* json), {
    if (Skyframe.splits) Skyframe.splits.records(JSON.parse(UTF8ToString(json)));
});
// clang-format on

} // namespace

// {"stages":[["stage01","6.65","0:14.70"],...]}: the stage, its best, and where the best game
// stood at its goal ("--" where there is none).
void splits_show_records() {
    const StageSetRecords* set = find_records_set(g_records.store.records, g_records.store.hash);
    std::string json = "{\"stages\":[";
    for (int i = 0; i < g_stage_count; ++i) {
        const uint32_t best = set ? set->stages[i].ticks : 0;
        const uint32_t at = set ? set->game.splits[i].at : 0;
        json += (i ? ",[" : "[") + json_text(stage_name(i + 1)) + "," +
                json_text(best ? stage_time_text(best) : "--") + "," +
                json_text(at ? game_time_text(at) : "--") + "]";
    }
    js_show_splits_records((json + "]}").c_str());
}
