#include "records_page.h"

#include "game/stage.h"
#include "hub_page.h"
#include "platform/web/page_names.h"
#include "platform/web/web_storage.h"
#include "records/ghost.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"
#include "run/key_script.h"
#include "run/stage_pack.h"
#include "shell/game_speed.h"
#include "splits_page.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The records text is one line a stage per set of stages; far below this.
constexpr int RECORDS_MAX_BYTES = 1 << 20;
bool g_timer_kept;         // the choice as the storage has it
bool g_keep_off;           // the kept records could not be put aside: nothing replaces them
std::string g_start_error; // what the panel says at the start, until a keep fails

// "skyframe.replay.HASH.stage09", "skyframe.replay.HASH.stage09-70" (a slowed best),
// "skyframe.replay.HASH.game": what the panel downloads.
std::string replay_key(const std::string& hash, const std::string& name) {
    return page_names::REPLAY_KEY_PREFIX + hash + "." + name;
}

// The ghost's best: the stage's best at full speed, its replay as this page kept it.
bool best_replay(int stage, std::string* text) {
    return web_storage_read(replay_key(g_records.store.hash, replay_name(stage)).c_str(), text,
                            (int)KEY_FILE_MAX_BYTES) == STORAGE_READ_OK;
}

void show(const std::string& error) {
    web_show_records(records_table(g_records.store), g_records.store.hash, error);
    splits_show_records();
}

// The records as the storage holds them now: another page of the site may have kept some since
// this one read them. Empty when there are none, or none this page can read or may replace.
Records stored_records() {
    Records stored;
    std::string text, why;
    if (!g_keep_off &&
        web_storage_read(page_names::RECORDS_KEY, &text, RECORDS_MAX_BYTES) == STORAGE_READ_OK)
        parse_records(text, &stored, &why);
    return stored;
}

// Merged with what the storage holds now, so that two pages open at once both keep theirs: each
// best's replay first, and only where it still beats the kept best, then the records. A refusal
// of the storage leaves the records that were kept before as they were, and says so.
void keep_in_storage(const std::vector<KeepResult>& results) {
    RecordsStore& store = g_records.store;
    if (g_keep_off) return show(g_start_error);
    Records stored = stored_records();
    const StageSetRecords* kept = find_records_set(stored, store.hash);
    std::string error;
    std::vector<std::pair<const KeepResult*, std::string>> kept_replays;
    for (const KeepResult& r : results) {
        if (!r.best) continue;
        const bool game = r.run.kind == KEPT_GAME;
        const uint32_t best = !kept  ? 0
                              : game ? kept->game.ticks
                                     : stage_best_at(*kept, r.run.stage, r.run.speed);
        if (!beats(r.run.ticks, best)) continue;
        const std::string key =
            replay_key(store.hash, replay_name(game ? 0 : r.run.stage, r.run.speed));
        const std::string file = key.substr(key.rfind('.') + 1) + ".keys";
        if (!web_storage_write(key.c_str(),
                               format_replay(r.run, today(), file, stages_option(store))))
            error = "The browser's storage is full: the replay of this best could not be kept.";
        else
            kept_replays.push_back({&r, key});
    }
    merge_records(&stored, store.records);
    if (error.empty() && !web_storage_write(page_names::RECORDS_KEY, format_records(stored)))
        error = "The browser's storage is full: the records could not be kept.";
    // Only a best the records keep goes to the hub.
    if (error.empty())
        for (const auto& [result, key] : kept_replays)
            hub_page_best(*result, key);
    // What is kept stays what the panel shows.
    store.records = error.empty() ? stored : stored_records();
    show(error.empty() ? g_start_error : error);
}

} // namespace

void web_records_start(bool remembered_timer) {
    web_records_restart(0);
    std::string timer;
    g_timer_kept =
        web_storage_read(page_names::TIMER_KEY, &timer, 8) == STORAGE_READ_OK && timer == "on";
    g_timer.shown = remembered_timer && g_timer_kept;
    if (!remembered_timer) g_timer_kept = false;
}

void web_records_restart(int start_stage) {
    // The shipped stages are those of the page's own files; a pack's are others.
    records_session_start("", stage_set_hash("."), start_stage, true);
    g_records.store.set_name = played_set_name();
    g_ghost_best_replay = best_replay;
    std::string text, error;
    const StorageRead read = web_storage_read(page_names::RECORDS_KEY, &text, RECORDS_MAX_BYTES);
    const std::string aside = std::string(page_names::RECORDS_KEY) + ".broken-" + today();
    if (read == STORAGE_READ_TOO_LARGE) {
        // Far larger than records grow: kept aside whole, never overwritten unread.
        g_keep_off = !web_storage_copy(page_names::RECORDS_KEY, aside.c_str());
        error = g_keep_off
                    ? "The kept records are over 1 MB and could not be put aside: no "
                      "record is kept until they are cleared."
                    : "The kept records were over 1 MB; they were put aside as " + aside + ".";
    } else if (read == STORAGE_READ_OK && !parse_records(text, &g_records.store.records, &error)) {
        // Never overwritten: kept aside under a name of its own, as the desktop moves its file.
        web_storage_write(aside.c_str(), text);
        g_records.store.records = Records{};
        error = "The kept records were broken (" + error + "); they were put aside.";
    }
    g_start_error = error;
    g_records.kept = keep_in_storage;
    show(error);
}

void web_records_frame() {
    hub_page_frame();
    if (g_timer.shown == g_timer_kept) return;
    // Tried once a change: a full storage keeps the old choice.
    web_storage_write(page_names::TIMER_KEY, g_timer.shown ? "on" : "off");
    g_timer_kept = g_timer.shown;
}
