#include "records_page.h"

#include "platform/web/page_names.h"
#include "platform/web/web_storage.h"
#include "records/records_session.h"
#include "records/timer_overlay.h"

#include <cstdio>
#include <string>

namespace {

// The records text is one line a stage per set of stages; far below this.
constexpr int RECORDS_MAX_BYTES = 1 << 20;
bool g_timer_kept; // the choice as the storage has it

// "skyframe.replay.HASH.stage09", "skyframe.replay.HASH.game": what the panel downloads.
std::string replay_key(const std::string& hash, int stage) {
    char name[16];
    std::snprintf(name, sizeof name, stage ? "stage%02d" : "game", stage);
    return page_names::REPLAY_KEY_PREFIX + hash + "." + name;
}

void show(const std::string& error) {
    web_show_records(records_table(g_records.store), g_records.store.hash, error);
}

// Each best's replay first, then the records: a refusal of the storage leaves the records that
// were kept before as they were, and says so in the panel.
void keep_in_storage(const std::vector<KeepResult>& results) {
    RecordsStore& store = g_records.store;
    std::string error;
    for (const KeepResult& r : results) {
        if (!r.best) continue;
        const int stage = r.run.kind == KEPT_GAME ? 0 : r.run.stage;
        const std::string key = replay_key(store.hash, stage);
        const std::string file = key.substr(key.rfind('.') + 1) + ".keys";
        if (!web_storage_write(key.c_str(),
                               format_replay(r.run, today(), file, stages_option(store))))
            error = "The browser's storage is full: the replay of this best could not be kept.";
    }
    if (error.empty() && !web_storage_write(page_names::RECORDS_KEY, format_records(store.records)))
        error = "The browser's storage is full: the records could not be kept.";
    if (!error.empty()) {
        // What is kept stays what the panel shows.
        std::string text, why;
        store.records = Records{};
        if (web_storage_read(page_names::RECORDS_KEY, &text, RECORDS_MAX_BYTES))
            parse_records(text, &store.records, &why);
    }
    show(error);
}

} // namespace

void web_records_start(bool remembered_timer) {
    // The shipped stages are those of the page's own files; a pack's are others.
    records_session_start("", stage_set_hash("."), 0, true);
    std::string text, error;
    if (web_storage_read(page_names::RECORDS_KEY, &text, RECORDS_MAX_BYTES) &&
        !parse_records(text, &g_records.store.records, &error)) {
        // Never overwritten: kept aside under a name of its own, as the desktop moves its file.
        web_storage_write((std::string(page_names::RECORDS_KEY) + ".broken-" + today()).c_str(),
                          text);
        g_records.store.records = Records{};
        error = "The kept records were broken (" + error + "); they were put aside.";
    }
    g_records.kept = keep_in_storage;
    std::string timer;
    g_timer_kept = web_storage_read(page_names::TIMER_KEY, &timer, 8) && timer == "on";
    g_timer.shown = remembered_timer && g_timer_kept;
    if (!remembered_timer) g_timer_kept = false;
    show(error);
}

void web_records_frame() {
    if (g_timer.shown == g_timer_kept) return;
    // Tried once a change: a full storage keeps the old choice.
    web_storage_write(page_names::TIMER_KEY, g_timer.shown ? "on" : "off");
    g_timer_kept = g_timer.shown;
}
