// The records on disk: records.ini and replays/ in the records' folder
// ($XDG_DATA_HOME/skyframe), read once at the start and written whenever a run sets something.
// Every write takes the folder's lock and merges with what is on disk then, so two games that
// close at once lose nothing of either.
#pragma once

#include "platform/whole_file.h"
#include "records/record_keeper.h"
#include "records/records.h"
#include "run/medal_table.h"

#include <string>
#include <vector>

struct RecordsStore {
    std::string dir; // the records' folder; empty: records are kept in memory only
    // The set of stages in play: the text of stage01.std to stage15.std as the game last read
    // them ("" for a file it could not read), and their hash.
    std::vector<std::string> stages;
    std::string hash;
    std::string shipped_hash; // the shipped stages', whose replays are straight in replays/
    bool shipped = false;     // the set in play is the shipped one
    bool pack = false;        // the stages are a pack's (--stages), not a data folder's
    // What the player calls the set ("classic", "expert", "yours (DIR)"); the table names it
    // first when it is given.
    std::string set_name;
    Records records;   // as last read or written
    MedalTable medals; // of the set in play, beside its proofs (none for a pack without them)
    // The version of records.ini that records holds (when stamped): a keep reads the file again
    // only when another game has written it since.
    FileStamp stamp{};
    bool stamped = false;
    bool writable = true; // false once a broken file could not be moved aside
};

// $XDG_DATA_HOME/skyframe, or ~/.local/share/skyframe, by the XDG rules (xdg_base_dir): taken
// before the game changes into its data folder. Empty when neither is known; a variable set
// but ignored, or no home at all, gives a line in *note.
std::string default_records_dir(std::string* note);
// The text of the MAX_STAGES stage files under dir's stage/ (stage01.std onwards), each read as the
// game reads a stage (a file it cannot read counts as empty); with dir "" those the game reads (a
// pack of the player's own stages, else the data folder's).
std::vector<std::string> read_stage_set(const std::string& dir);
// Their hash as 16 hex digits, and that of the files under dir.
std::string stage_set_hash_of(const std::vector<std::string>& stages);
std::string stage_set_hash(const std::string& dir);
// The hash of the shipped stages, found where the game finds its data (not the current
// directory); empty when there are none.
std::string shipped_stage_hash(const char* exe_path);

// Reads records.ini under the folder's lock. A broken or unreadable file (or a folder or a FIFO
// in its place) is moved aside to records.ini.broken-<date> with one line on standard error,
// and the records start empty. What a game that ended within a keep left is cleared: its
// temporary files removed, its replays written before the records put in place when the
// records hold their times, else removed.
void open_records(RecordsStore* store);

// What keeping a run did: whether it is the best now, and the best before it (0: none).
struct KeepResult {
    KeptRun run;
    bool best = false;
    uint32_t previous = 0;
    bool unproven = false; // it would be the best, but its replay does not play it again
};
// Keeps the runs of one tick: the stages reached, and the times that beat the records with
// their replays, each proven first (replay_proves, on the stages as played) unless its ticks
// all came TICK_MS apart. One keep is all or nothing: the new replays are written under a name
// of their own, then the records, then the replays are put in place; when the records cannot
// be written no best of the keep is kept. False with every failure, one line each, in *errors.
bool keep_runs(RecordsStore* store, const std::vector<KeptRun>& runs, const std::string& date,
               std::vector<KeepResult>* results, std::vector<std::string>* errors);

// The replay's file for a stage (1 to MAX_STAGES) or, with stage 0, the game; a stage's best at a
// speed below 100 has its own (stage03-70.keys).
std::string replay_path(const RecordsStore& store, int stage, int speed = 100);
// The replay's name without its folder and ".keys": "stage03", "stage03-70", "game".
std::string replay_name(int stage, int speed = 100);
// The option a replay's commands need for the store's stages: "" for the shipped ones,
// "--stages DIR" for a pack's, "--data DIR" for another data folder's.
std::string stages_option(const RecordsStore& store);
// Today as YYYY-MM-DD, in local time.
std::string today();
// The table --records prints: the set's name (when the store has one), one line for each stage
// of the set (with the medal its best holds), the sum of the bests, then the game.
std::string records_table(const RecordsStore& store);
