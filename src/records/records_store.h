// The records on disk: records.ini and replays/ in the records' folder
// ($XDG_DATA_HOME/skyframe), read once at the start and written whenever a run sets something.
// Every write takes the folder's lock and merges with what is on disk then, so two games that
// close at once lose nothing of either.
#pragma once

#include "records/record_keeper.h"
#include "records/records.h"

#include <string>
#include <vector>

struct RecordsStore {
    std::string dir;      // the records' folder; empty: records are kept in memory only
    std::string hash;     // the set of stages in play
    bool shipped = false; // the shipped stages: their replays straight in replays/
    bool pack = false;    // the stages are a pack's (--stages), not a data folder's
    std::string set_name; // what the player calls the set ("classic", "expert", "yours (DIR)");
                          // the table names it first when it is given
    Records records;      // as last read or written
    bool writable = true; // false once a broken file could not be moved aside
};

// $XDG_DATA_HOME/skyframe, or ~/.local/share/skyframe; empty when neither is known.
std::string default_records_dir();
// The hash of the stage files stage/stage01.std to stage15.std under dir (a missing file
// counts as empty), as 16 hex digits; with dir "" those the game reads (a pack of the player's
// own stages, else the data folder's).
std::string stage_set_hash(const std::string& dir);
// The hash of the shipped stages, found where the game finds its data (not the current
// directory); empty when there are none.
std::string shipped_stage_hash(const char* exe_path);

// Reads records.ini. A broken or unreadable file (or a folder in its place) is moved aside to
// records.ini.broken-<date> with one line on standard error, and the records start empty.
void open_records(RecordsStore* store);

// What keeping a run did: whether it is the best now, and the best before it (0: none).
struct KeepResult {
    KeptRun run;
    bool best = false;
    uint32_t previous = 0;
    bool unproven = false; // it would be the best, but its replay does not play it again
};
// Keeps the runs of one tick: the stages reached, and the times that beat the records with
// their replays, each proven first (replay_proves) unless its ticks all came TICK_MS apart. False
// with the reason in *error when the files could not be written.
bool keep_runs(RecordsStore* store, const std::vector<KeptRun>& runs, const std::string& date,
               std::vector<KeepResult>* results, std::string* error);

// The replay's file for a stage (1 to 15) or, with stage 0, the game.
std::string replay_path(const RecordsStore& store, int stage);
// The option a replay's commands need for the store's stages: "" for the shipped ones,
// "--stages DIR" for a pack's, "--data DIR" for another data folder's.
std::string stages_option(const RecordsStore& store);
// Today as YYYY-MM-DD, in local time.
std::string today();
// The table --records prints: the set's name (when the store has one), one line for each stage
// of the set, then the game.
std::string records_table(const RecordsStore& store);
