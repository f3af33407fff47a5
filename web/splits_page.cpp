#include "splits_page.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "platform/web/page_names.h"
#include "platform/web/web_storage.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// A number for each stage: far below this.
constexpr int SPLITS_MAX_BYTES = 4096;

// The game's ticks at each clear of the game in play, stage 1 first.
std::vector<uint32_t> g_clears;
uint64_t g_clears_start; // the keeper's game_start they belong to
bool g_shown;            // the timer shows a clear's splits

// clang-format off
EM_JS(void, js_show_clear, (const char* json), {
    if (Skyframe.splits) Skyframe.splits.clear(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, js_show_splits_records, (const char* json), {
    if (Skyframe.splits) Skyframe.splits.records(JSON.parse(UTF8ToString(json)));
});
// clang-format on

std::string splits_key() {
    return page_names::SPLITS_KEY_PREFIX + g_records.store.hash;
}

// The best game's clears as kept: the game's ticks at each stage's clear, a space between.
std::vector<uint32_t> best_game_clears() {
    std::vector<uint32_t> clears;
    std::string text;
    if (web_storage_read(splits_key().c_str(), &text, SPLITS_MAX_BYTES) != STORAGE_READ_OK)
        return clears;
    const char* at = text.c_str();
    for (char* end = nullptr;; at = end) {
        const unsigned long ticks = std::strtoul(at, &end, 10);
        if (end == at || ticks == 0 || ticks > UINT32_MAX) break;
        clears.push_back((uint32_t)ticks);
    }
    return clears;
}

const StageSetRecords* set_records() {
    return find_records_set(g_records.store.records, g_records.store.hash);
}

// The sum of the set's best stages, 0 until every stage of the game has one.
uint32_t sum_of_best(const StageSetRecords* set) {
    uint32_t sum = 0;
    for (int i = 0; set && i < g_stage_count; ++i) {
        if (!set->stages[i].ticks) return 0;
        sum += set->stages[i].ticks;
    }
    return set ? sum : 0;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A line of the timer's splits: what it compares, the figure, and whether the run is ahead.
std::string line(const std::string& what, const std::string& figure, const char* look = "") {
    return "[" + quoted(what) + "," + quoted(figure) + "," + quoted(look) + "]";
}

// The time against the one it is compared with: "-0.40" ahead, "+1.20" behind.
std::string difference_line(const std::string& what, uint32_t ticks, uint32_t against) {
    if (!against) return line(what, "--");
    const bool ahead = ticks < against;
    return line(what,
                (ahead ? "-" : "+") + stage_time_text(ahead ? against - ticks : ticks - against),
                ahead              ? "ahead"
                : ticks == against ? "even"
                                   : "behind");
}

std::string sum_line(const StageSetRecords* set) {
    const uint32_t sum = sum_of_best(set);
    return line("SUM OF BEST", sum ? game_time_text(sum) : "--");
}

} // namespace

void splits_kept(const std::vector<KeepResult>& results) {
    const RecordKeeper& k = g_records.keeper;
    const bool whole_game = k.in_game && k.start_stage == 0;
    if (g_clears_start != k.game_start) g_clears.clear();
    g_clears_start = k.game_start;
    const StageSetRecords* set = set_records();
    for (const KeepResult& r : results) {
        if (r.run.kind == KEPT_GAME && r.best && set && set->game.ticks == r.run.ticks) {
            // This game is the kept best: its clears are those the next games race.
            std::string text;
            for (uint32_t ticks : g_clears)
                text += (text.empty() ? "" : " ") + std::to_string(ticks);
            web_storage_write(splits_key().c_str(), text);
        }
        if (r.run.kind != KEPT_STAGE) continue;
        std::string json =
            "{\"stage\":" + std::to_string(r.run.stage) +
            ",\"timer\":" + (g_timer.shown ? "true" : "false") + ",\"lines\":[" +
            line("STAGE " + std::to_string(r.run.stage), stage_time_text(r.run.ticks)) + "," +
            difference_line("VS BEST", r.run.ticks, r.previous);
        if (whole_game) {
            // The game's time at this clear, as the game's best counts it: from the title's Space.
            const uint32_t game = (uint32_t)(k.tick - k.game_start);
            if ((int)g_clears.size() == r.run.stage - 1) g_clears.push_back(game);
            const std::vector<uint32_t> best = best_game_clears();
            json += "," + line("GAME", game_time_text(game)) + "," +
                    difference_line("VS BEST GAME", game,
                                    (int)best.size() >= r.run.stage ? best[r.run.stage - 1] : 0);
        }
        js_show_clear((json + "," + sum_line(set) + "]}").c_str());
        g_shown = true;
    }
}

void splits_show_records() {
    const StageSetRecords* set = set_records();
    const std::vector<uint32_t> best = best_game_clears();
    std::string json = "{\"sum\":" + sum_line(set) + ",\"stages\":[";
    for (int i = 0; i < g_stage_count; ++i) {
        const uint32_t stage = set ? set->stages[i].ticks : 0;
        const uint32_t clear = (int)best.size() > i ? best[i] : 0;
        if (i) json += ",";
        json += "[" + quoted(stage_name(i + 1)) + "," +
                quoted(stage ? stage_time_text(stage) : "--") + "," +
                quoted(clear ? game_time_text(clear) : "--") + "]";
    }
    js_show_splits_records((json + "]}").c_str());
}

void splits_frame() {
    const TaskFn update = root_update();
    if (!g_shown || (update != play_watch && update != title_wait)) return;
    g_shown = false;
    js_show_clear("null");
}
