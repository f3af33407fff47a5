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
    bool keeping = false;   // false: a replay; the timer runs, nothing is written
    std::string last_clear; // "stage 1 cleared in 6.65 s on tick 296", the last one so far
    // Told what each keep did, for a host that keeps the records elsewhere than in files (the
    // browser's storage); null for none.
    void (*kept)(const std::vector<KeepResult>& results);
};

extern RecordsSession g_records;

// Starts a run on the stages in the current directory, with the records of dir (empty: in
// memory only); start_stage as in RecordKeeper.
void records_session_start(const std::string& dir, const std::string& shipped_hash, int start_stage,
                           bool keeping);

// After every tick of the run: what it set is kept, and the timer follows it.
void records_session_tick(const TickInput& input, TaskFn before, TaskFn after);
