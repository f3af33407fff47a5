#include "records/records_session.h"

#include "game/flow.h"
#include "game/live_tasks.h"
#include "game/stage.h"
#include "platform/data_file.h"
#include "records/timer_overlay.h"

#include <cstdio>

RecordsSession g_records;

namespace {

constexpr uint32_t FLASH_TICKS = 40; // two seconds

// The best the attempt plays against: the full-speed one, or the one at its lowest speed.
uint32_t stage_best(const RecordsSession& s, int stage) {
    const StageSetRecords* set = find_records_set(s.store.records, s.store.hash);
    if (!set || stage < 1 || stage > MAX_STAGES) return 0;
    return stage_best_at(*set, stage, s.keeper.attempt_speed);
}

// The frame of a tick is drawn by the root's state that ran in it (before): the intro's white
// card from the stage's setup until the countdown, the title's last frame as a game starts.
bool shows_card_or_title(TaskFn before) {
    return before == stage_setup || before == stage_load || before == stage_read ||
           before == stage_intro || before == title_wait;
}

void follow_with_timer(const RecordsSession& s, TaskFn before, TaskFn after) {
    const RecordKeeper& k = s.keeper;
    g_timer.stage_shown =
        k.in_game && k.stage_shown && after && after != title_setup && !shows_card_or_title(before);
    g_timer.ticks =
        after == play_watch && k.play_start ? (uint32_t)(k.tick - k.play_start) : k.shown_ticks;
    g_timer.best = stage_best(s, k.stage);
    if (g_timer.flash_ticks) --g_timer.flash_ticks;
    if (g_timer.split_ticks) --g_timer.split_ticks;
}

// "stage 1 cleared in 6.65 s", "the game won in 8:20.95".
std::string run_text(const KeptRun& run) {
    return run.kind == KEPT_GAME ? "the game won in " + game_time_text(run.ticks)
                                 : "stage " + std::to_string(run.stage) + " cleared in " +
                                       stage_time_text(run.ticks) + " s";
}

// A stage file read with another text than the set's: the set in play is another from now on.
void note_stage_read(int stage, const std::string& text) {
    RecordsSession& s = g_records;
    if (stage < 1 || stage > MAX_STAGES || s.store.stages[stage - 1] == text) return;
    s.store.stages[stage - 1] = text;
    s.store.hash = stage_set_hash_of(s.store.stages);
    s.store.shipped = s.store.hash == s.store.shipped_hash;
    s.stages_changed = s.keeper.attempt_start;
}

// A replay from before a stage file changed plays on stages that are no longer the set's.
bool plays_on_this_set(const RecordsSession& s, const KeptRun& run) {
    if (run.kind == KEPT_REACHED || !s.stages_changed || run.replay.from > s.stages_changed)
        return true;
    std::fprintf(stderr,
                 "skyframe: %s is not kept as a record: a stage file changed on disk while it "
                 "was played\n",
                 run_text(run).c_str());
    return false;
}

void note_results(const std::vector<KeepResult>& results) {
    for (const KeepResult& r : results) {
        if (r.run.kind == KEPT_GAME && r.unproven)
            std::fprintf(stderr,
                         "skyframe: the game won in %s is not kept as a record: its key "
                         "script does not play it again to the tick\n",
                         game_time_text(r.run.ticks).c_str());
        if (r.run.kind != KEPT_STAGE) continue;
        g_timer.flash = clear_flash(r.run.ticks, r.previous, r.best);
        g_timer.flash_ticks = FLASH_TICKS;
        if (r.unproven)
            std::fprintf(stderr,
                         "skyframe: stage %d cleared in %s s, but with the late ticks of this run "
                         "its key script does not play it again to the tick; it is not kept as a "
                         "record\n",
                         r.run.stage, stage_time_text(r.run.ticks).c_str());
    }
}

} // namespace

void records_session_start(const std::string& dir, const std::string& shipped_hash, int start_stage,
                           bool keeping) {
    g_records = RecordsSession{};
    g_records.keeping = keeping;
    g_records.keeper.start_stage = start_stage;
    g_records.store.dir = dir;
    g_records.store.stages = read_stage_set("");
    g_records.store.hash = stage_set_hash_of(g_records.store.stages);
    g_records.store.shipped_hash = shipped_hash;
    g_records.store.shipped = g_records.store.hash == shipped_hash;
    watch_stage_reads(note_stage_read);
    g_records.store.pack = !stage_folder().empty();
    g_records.store.medals = played_medals();
    open_records(&g_records.store);
}

void records_session_tick(const TickInput& input, TaskFn before, TaskFn after) {
    RecordsSession& s = g_records;
    std::vector<KeptRun> played;
    keeper_tick(&s.keeper, input, before, after, &played);
    for (const KeptRun& run : played) {
        if (run.kind != KEPT_REACHED)
            s.last_clear = run_text(run) + " on tick " + std::to_string(s.keeper.tick);
        // The splits against the records as they stand before this clear is kept.
        if (run.kind == KEPT_STAGE && run.speed == 100) {
            g_timer.split = split_figures(find_records_set(s.store.records, s.store.hash),
                                          s.store.medals, run, g_stage_count);
            g_timer.split_ticks = FLASH_TICKS + 1;
        }
    }
    for (const KeptRun& run : played)
        if (s.keeping && (run.kind != KEPT_REACHED || s.marks_reached) && plays_on_this_set(s, run))
            s.unkept.push_back(run);
    follow_with_timer(s, before, after);
}

void records_session_keep() {
    RecordsSession& s = g_records;
    if (s.unkept.empty()) return;
    std::vector<KeepResult> results;
    std::vector<std::string> errors;
    if (!keep_runs(&s.store, s.unkept, today(), &results, &errors)) s.write_failed = true;
    s.unkept.clear();
    for (const std::string& error : errors)
        std::fprintf(stderr, "skyframe: %s\n", error.c_str());
    note_results(results);
    if (s.kept) s.kept(results);
}
