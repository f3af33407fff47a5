// The hub's records in its database: players (a key's hash and its name), stages with their
// proofs and the queue of those waiting to be proven, runs, and the sessions that pace them.
// Each call is one statement, or one transaction the call opens and ends itself unless it says
// it runs inside the caller's; false (with the database's reason) when the database failed.
#pragma once

#include "db.h"
#include "medals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Work that changes several rows: all of it or none. The steps return false (and set *error
// when the database failed) to roll back.
bool in_transaction(Db* db, std::string* error, const std::function<bool()>& steps);

enum NameClaim : int { NAME_OURS, NAME_TAKEN };

// Inside the caller's transaction: the name is the key's from now on, unless another key holds
// a name of its form (then *holder is that name).
bool claim_name(Db* db, const std::string& key_hash, const std::string& name, int64_t now,
                NameClaim* claim, std::string* holder, std::string* error);

// The key's name now, or empty.
bool player_name(Db* db, const std::string& key_hash, std::string* name, std::string* error);

struct StageRow {
    std::string id, name, author, status, reason, proof;
    int time_limit = 0;
    Medals medals;
    int64_t tightest_ms = 0;
    int64_t clears = 0; // players with a run on its boards
    int64_t created_ms = 0;
};

enum StageSort : int { SORT_NEW, SORT_CLEARED, SORT_TIGHT };
constexpr int STAGES_PAGE = 20;

// Inside the caller's transaction: the stage and its place in the queue, unless a stage of
// that text is known already; *status is the stage's status either way.
bool add_stage(Db* db, const std::string& id, const std::string& text, const std::string& name,
               const std::string& author_key, int64_t now, bool* added, std::string* status,
               std::string* error);
bool find_stage(Db* db, const std::string& id, StageRow* row, bool* found, std::string* error);
bool find_stage_text(Db* db, const std::string& id, std::string* text, bool* found,
                     std::string* error);
// The proven stages, page 1 the first.
bool list_stages(Db* db, StageSort sort, int page, std::vector<StageRow>* rows, std::string* error);

// A stage waiting to be proven, taken by this hub (`me`) until lease_until.
struct JobClaim {
    std::string stage_id;
    int attempts = 0; // this one included
};
// Takes the oldest stage nobody proves now (one queued, or one whose prover let its lease
// run out); *taken false when there is none.
bool claim_job(Db* db, const std::string& me, int64_t now, int64_t lease_until, JobClaim* claim,
               bool* taken, std::string* error);
// Keeps the stage this hub's for longer; *held false when another hub has taken it meanwhile.
bool renew_job(Db* db, const std::string& id, const std::string& me, int64_t lease_until,
               bool* held, std::string* error);
// Hands it back to the queue for the next prover.
bool requeue_job(Db* db, const std::string& id, const std::string& me, std::string* error);
// The proof's outcome: the stage proven (or refused with the reason), its place in the queue
// gone; nothing when another hub has taken it meanwhile.
struct StageOutcome {
    bool proven = false;
    std::string reason, proof;
    int time_limit = 0;
    Medals medals;
    int64_t tightest_ms = 0;
};
bool finish_job(Db* db, const std::string& id, const std::string& me, const StageOutcome& outcome,
                int64_t now, std::string* error);

struct RunRow {
    std::string id, player;
    int64_t ticks = 0, created_ms = 0;
    bool paced = false;
};

// Inside the caller's transaction.
bool add_run(Db* db, const std::string& id, const std::string& stage, int speed,
             const std::string& key_hash, int64_t ticks, int64_t now, bool paced,
             const std::string& keys, std::string* error);
// 1 and up: the players ahead of this run on its board, with one added.
bool run_rank(Db* db, const std::string& stage, int speed, const std::string& key_hash,
              int64_t ticks, int64_t created_ms, const std::string& id, int64_t* rank,
              std::string* error);
// Each player's best run, fastest first, ties by date.
bool board_runs(Db* db, const std::string& stage, int speed, int limit, std::vector<RunRow>* rows,
                std::string* error);
bool find_run_keys(Db* db, const std::string& id, std::string* keys, bool* found,
                   std::string* error);

struct SessionRow {
    std::string stage, key_hash;
    int64_t created_ms = 0;
    bool used = false;
};
bool add_session(Db* db, const std::string& id, const std::string& stage,
                 const std::string& key_hash, int64_t now, std::string* error);
bool find_session(Db* db, const std::string& id, SessionRow* row, bool* found, std::string* error);
// Inside the caller's transaction: *used false when a run has used it already.
bool use_session(Db* db, const std::string& id, bool* used, std::string* error);
// Forgets the sessions begun before `before`: a run naming one finds no such session.
bool forget_sessions(Db* db, int64_t before, std::string* error);
