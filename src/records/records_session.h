// The records of the run that is going on: the keeper watching every tick, the records on disk,
// and the timer's view of both. The game, the browser page and the simulator keep them alike.
#pragma once

#include "platform/platform.h"
#include "records/record_keeper.h"
#include "records/records_store.h"
#include "tasks/tasks.h"

#include <string>

struct RecordsSession {
    RecordKeeper keeper;
    RecordsStore store;
    // The stage attempt during which a stage file was read with another text than the set's
    // before (0: none yet): from then on the runs are kept under the hash of the stages as
    // played, and a replay from before it, which would play on other stages, is not kept.
    uint64_t stages_changed = 0;
    bool keeping = false;        // false: a replay; the timer runs, nothing is written
    std::string last_clear;      // "stage 1 cleared in 6.65 s on tick 296", the last one so far
    bool write_failed = false;   // a keep could not write the records (each time said)
    std::vector<KeptRun> unkept; // set by the ticks, not yet kept
    bool marks_reached = true;   // false: a practice on a stage not open marks none reached
    // Told what each keep did, for a host that keeps the records elsewhere than in files (the
    // browser's storage); null for none.
    void (*kept)(const std::vector<KeepResult>& results);
};

extern RecordsSession g_records;

// Starts a run on the stages in the current directory, with the records of dir (empty: in
// memory only); start_stage as in RecordKeeper. The set of stages is named by the stage files
// as they are now, and then by each stage file as the game reads it at the stage's start.
void records_session_start(const std::string& dir, const std::string& shipped_hash, int start_stage,
                           bool keeping);

// After every tick of the run: the timer follows it, and what it set is to be kept.
void records_session_tick(const TickInput& input, TaskFn before, TaskFn after);
// Keeps what the ticks since the last keep set, on disk when the records have a folder: for
// the game, once the tick's frame is shown (a keep writes the whole file, and may play a
// replay through to prove it). The timer's line about a clear follows from the next frame.
void records_session_keep();
