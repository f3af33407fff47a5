/*
 * Holds the hub's SQL: players and their names, stages, the queue of stages to prove, runs and
 * sessions. A false return means the database failed and *error says why; an answer such as not
 * found, name taken or lease lost comes back through an out parameter with true. A stage goes from
 * queued to proving by claim_job, then to proven or refused by finish_job, or back to queued by
 * requeue_job. Those three change the queue and the stage's status in one transaction, so that the
 * two agree.
 */
#include "store.h"

#include "names.h"

#include <cstdlib>

namespace {

// Leaves *error alone on success. *r is overwritten by every call, so a caller that reuses one
// result has to read its rows before the next statement.
bool run(Db* db, const std::string& sql, const std::vector<DbValue>& values, DbResult* r,
         std::string* error) {
    *r = db_run(db, sql, values);
    if (!r->ok) *error = r->error;
    return r->ok;
}

// A NULL cell reads as 0, so a number column that may be NULL cannot be told from one holding 0.
int64_t number(const std::optional<std::string>& cell) {
    return cell ? std::atoll(cell->c_str()) : 0;
}

std::string text(const std::optional<std::string>& cell) {
    return cell.value_or("");
}

// The one text a SELECT of a row by its id gives.
bool find_text(Db* db, const char* sql, const std::string& id, std::string* value, bool* found,
               std::string* error) {
    DbResult r;
    if (!run(db, sql, {db_text(id)}, &r, error)) return false;
    *found = !r.rows.empty();
    // *value is left untouched when no row has the id; that is still a true return, with *found
    // false.
    if (*found) *value = text(r.rows[0][0]);
    return true;
}

// The order of these columns is a contract: stage_row reads them by index from 0, and ORDERS sorts
// by 13, the count of distinct players with a run on the stage, counted from 1. A column put in
// before it shifts both. The join drops a stage whose author has no row in players.
constexpr const char* STAGE_COLUMNS =
    "SELECT s.id, s.name, p.name, s.status, s.reason, s.proof, s.time_limit, s.gold, s.silver,"
    " s.bronze, s.solver, s.tightest_ms,"
    " (SELECT COUNT(DISTINCT r.player_key) FROM runs r WHERE r.stage = s.id), s.created_ms"
    " FROM stages s JOIN players p ON p.key_hash = s.author_key";

StageRow stage_row(const DbRow& c) {
    StageRow s;
    s.id = text(c[0]);
    s.name = text(c[1]);
    s.author = text(c[2]);
    s.status = text(c[3]);
    s.reason = text(c[4]);
    s.proof = text(c[5]);
    s.time_limit = (int)number(c[6]);
    s.medals.gold = (uint64_t)number(c[7]);
    s.medals.silver = (uint64_t)number(c[8]);
    s.medals.bronze = (uint64_t)number(c[9]);
    s.medals.solver = (uint64_t)number(c[10]);
    s.tightest_ms = number(c[11]);
    s.clears = number(c[12]);
    s.created_ms = number(c[13]);
    return s;
}

// The stages with a tightest window first, the narrowest first; those whose keys never had to
// change (0) last.
constexpr const char* ORDERS[] = {
    " ORDER BY s.created_ms DESC, s.id",
    " ORDER BY 13 DESC, s.created_ms DESC, s.id",
    " ORDER BY CASE WHEN s.tightest_ms = 0 THEN 1 ELSE 0 END, s.tightest_ms, s.created_ms DESC,"
    " s.id",
};

} // namespace

// The steps set *error themselves before returning false, and the rollback leaves it as they set
// it. Returning true commits even when the steps found nothing to do, so a true result says that
// the commit went through, not that a row changed.
bool in_transaction(Db* db, std::string* error, const std::function<bool()>& steps) {
    DbResult r = db_begin(db);
    if (!r.ok) {
        *error = r.error;
        return false;
    }
    if (!steps()) {
        db_rollback(db);
        return false;
    }
    r = db_commit(db);
    if (!r.ok) *error = r.error;
    return r.ok;
}

// Gives the name to the key, by its form: two names with the same name_form count as one. When
// another key holds the form, *claim is NAME_TAKEN, *holder is the name as that player wrote it,
// and nothing is written. Otherwise a known key is renamed if its name differs, and a new key gets
// a row.
bool claim_name(Db* db, const std::string& key_hash, const std::string& name, int64_t now,
                NameClaim* claim, std::string* holder, std::string* error) {
    const std::string form = name_form(name);
    DbResult r;
    // A form that no row holds counts as NAME_OURS, as does one held by this very key, which lets
    // a player change the spelling of a name within its form.
    auto held_by_another = [&] {
        if (!run(db, "SELECT key_hash, name FROM players WHERE name_form = $1", {db_text(form)}, &r,
                 error))
            return false;
        *claim = !r.rows.empty() && text(r.rows[0][0]) != key_hash ? NAME_TAKEN : NAME_OURS;
        if (*claim == NAME_TAKEN) *holder = text(r.rows[0][1]);
        return true;
    };
    if (!held_by_another()) return false;
    if (*claim == NAME_TAKEN) return true;
    if (!run(db, "SELECT name FROM players WHERE key_hash = $1", {db_text(key_hash)}, &r, error))
        return false;
    // The exact name is compared, not the form, so that a new spelling is stored while an
    // unchanged name costs no write.
    if (!r.rows.empty())
        return text(r.rows[0][0]) == name ||
               run(db, "UPDATE players SET name = $2, name_form = $3 WHERE key_hash = $1",
                   {db_text(key_hash), db_text(name), db_text(form)}, &r, error);
    // Another hub may take the form (or this key) between the look and the insert: the insert
    // then adds nothing, and a second look says whose it is.
    if (!run(db,
             "INSERT INTO players (key_hash, name, name_form, created_ms)"
             " VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING",
             {db_text(key_hash), db_text(name), db_text(form), db_number(now)}, &r, error))
        return false;
    return r.changed == 1 || held_by_another();
}

// A key with no player gives an empty name and true, not an error.
bool player_name(Db* db, const std::string& key_hash, std::string* name, std::string* error) {
    DbResult r;
    if (!run(db, "SELECT name FROM players WHERE key_hash = $1", {db_text(key_hash)}, &r, error))
        return false;
    *name = r.rows.empty() ? "" : text(r.rows[0][0]);
    return true;
}

// The id decides whether a stage is new: sending a known id again keeps the first text, name and
// author, and reports the status that stage has reached. It opens no transaction of its own, so
// the stage and its queue row are written together only when the caller wraps the call in
// in_transaction.
bool add_stage(Db* db, const std::string& id, const std::string& stage_text,
               const std::string& name, const std::string& author_key, int64_t now, bool* added,
               std::string* status, std::string* error) {
    DbResult r;
    if (!run(db,
             "INSERT INTO stages (id, text, name, author_key, status, created_ms)"
             " VALUES ($1, $2, $3, $4, 'queued', $5) ON CONFLICT (id) DO NOTHING",
             {db_text(id), db_text(stage_text), db_text(name), db_text(author_key), db_number(now)},
             &r, error))
        return false;
    *added = r.changed == 1;
    // Only the call whose insert added the row queues the stage, so two uploads of one id at the
    // same moment give one proving job.
    if (*added) {
        *status = "queued";
        return run(db, "INSERT INTO proving_queue (stage_id, queued_ms) VALUES ($1, $2)",
                   {db_text(id), db_number(now)}, &r, error);
    }
    if (!run(db, "SELECT status FROM stages WHERE id = $1", {db_text(id)}, &r, error)) return false;
    *status = r.rows.empty() ? "queued" : text(r.rows[0][0]);
    return true;
}

// Finds a stage whatever its status, queued and refused ones too, where list_stages gives the
// proven alone.
bool find_stage(Db* db, const std::string& id, StageRow* row, bool* found, std::string* error) {
    DbResult r;
    if (!run(db, std::string(STAGE_COLUMNS) + " WHERE s.id = $1", {db_text(id)}, &r, error))
        return false;
    *found = !r.rows.empty();
    if (*found) *row = stage_row(r.rows[0]);
    return true;
}

bool find_stage_text(Db* db, const std::string& id, std::string* stage_text, bool* found,
                     std::string* error) {
    return find_text(db, "SELECT text FROM stages WHERE id = $1", id, stage_text, found, error);
}

// Pages count from 1: page 3 skips 2 * STAGES_PAGE rows. The sort is used as an index into ORDERS,
// so the values of StageSort have to keep that array's order. Each order ends with the id, which
// keeps stages that tie from changing places between pages.
bool list_stages(Db* db, StageSort sort, int page, std::vector<StageRow>* rows,
                 std::string* error) {
    DbResult r;
    if (!run(db,
             std::string(STAGE_COLUMNS) + " WHERE s.status = 'proven'" + ORDERS[sort] +
                 " LIMIT $1 OFFSET $2",
             {db_number(STAGES_PAGE), db_number((int64_t)(page - 1) * STAGES_PAGE)}, &r, error))
        return false;
    // Cleared only after the query succeeded: on failure the caller's rows stay as they were.
    rows->clear();
    for (const DbRow& c : r.rows)
        rows->push_back(stage_row(c));
    return true;
}

// Takes the stage queued longest that nobody holds or whose lease has run out: a lease until 5000
// can be taken at 5001, not at 5000. *claim and *taken are to be read only after a true return,
// since they are set before the commit, which may still fail.
bool claim_job(Db* db, const std::string& me, int64_t now, int64_t lease_until, JobClaim* claim,
               bool* taken, std::string* error) {
    *taken = false;
    return in_transaction(db, error, [&] {
        DbResult r;
        if (!run(db,
                 std::string("SELECT stage_id, attempts FROM proving_queue"
                             " WHERE claimed_by = '' OR lease_until_ms < $1"
                             " ORDER BY queued_ms, stage_id LIMIT 1") +
                     db_claim_clause(db),
                 {db_number(now)}, &r, error))
            return false;
        // Nothing to prove is a success with *taken still false.
        if (r.rows.empty()) return true;
        claim->stage_id = text(r.rows[0][0]);
        // The row read holds the count before this claim, and the update below adds the same 1, so
        // a first claim reports 1. A claim after a lapsed lease counts as a further attempt.
        claim->attempts = (int)number(r.rows[0][1]) + 1;
        *taken = true;
        return run(db,
                   "UPDATE proving_queue SET claimed_by = $2, lease_until_ms = $3,"
                   " attempts = attempts + 1 WHERE stage_id = $1",
                   {db_text(claim->stage_id), db_text(me), db_number(lease_until)}, &r, error) &&
               run(db, "UPDATE stages SET status = 'proving' WHERE id = $1",
                   {db_text(claim->stage_id)}, &r, error);
    });
}

// The lease moves only while the row still names this hub. *held false means that the job is gone
// from the queue or another hub has claimed it.
bool renew_job(Db* db, const std::string& id, const std::string& me, int64_t lease_until,
               bool* held, std::string* error) {
    DbResult r;
    if (!run(db,
             "UPDATE proving_queue SET lease_until_ms = $3 WHERE stage_id = $1 AND claimed_by = $2",
             {db_text(id), db_text(me), db_number(lease_until)}, &r, error))
        return false;
    *held = r.changed == 1;
    return true;
}

// Frees the job for the next claim without touching attempts or queued_ms: the stopped attempt
// still counts, and the stage keeps its place in the queue.
bool requeue_job(Db* db, const std::string& id, const std::string& me, std::string* error) {
    return in_transaction(db, error, [&] {
        DbResult r;
        if (!run(db,
                 "UPDATE proving_queue SET claimed_by = '', lease_until_ms = 0"
                 " WHERE stage_id = $1 AND claimed_by = $2",
                 {db_text(id), db_text(me)}, &r, error))
            return false;
        // No row changed means that the job is no longer this hub's; setting the status then could
        // mark as queued a stage that another hub is proving.
        return r.changed == 0 || run(db, "UPDATE stages SET status = 'queued' WHERE id = $1",
                                     {db_text(id)}, &r, error);
    });
}

bool finish_job(Db* db, const std::string& id, const std::string& me, const StageOutcome& o,
                int64_t now, std::string* error) {
    return in_transaction(db, error, [&] {
        DbResult r;
        // The delete doubles as the test of ownership: it has to come before the outcome is
        // written, so that a hub whose job was claimed by another cannot overwrite the stage.
        if (!run(db, "DELETE FROM proving_queue WHERE stage_id = $1 AND claimed_by = $2",
                 {db_text(id), db_text(me)}, &r, error))
            return false;
        if (r.changed == 0) return true; // another hub's now
        return run(db,
                   "UPDATE stages SET status = $2, reason = $3, proof = $4, time_limit = $5,"
                   " gold = $6, silver = $7, bronze = $8, solver = $9, tightest_ms = $10,"
                   " decided_ms = $11 WHERE id = $1",
                   {db_text(id), db_text(o.proven ? "proven" : "refused"), db_text(o.reason),
                    db_text(o.proof), db_number(o.time_limit), db_number((int64_t)o.medals.gold),
                    db_number((int64_t)o.medals.silver), db_number((int64_t)o.medals.bronze),
                    db_number((int64_t)o.medals.solver), db_number(o.tightest_ms), db_number(now)},
                   &r, error);
    });
}

// Adds a row for every run and replaces none, even a slower one by the same player: board_runs and
// run_rank sort out the best when they read.
bool add_run(Db* db, const std::string& id, const std::string& stage, int speed,
             const std::string& key_hash, int64_t ticks, int64_t now, bool paced,
             const std::string& keys, std::string* error) {
    DbResult r;
    return run(db,
               "INSERT INTO runs (id, stage, speed, player_key, ticks, created_ms, paced, keys)"
               " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
               {db_text(id), db_text(stage), db_number(speed), db_text(key_hash), db_number(ticks),
                db_number(now), db_number(paced ? 1 : 0), db_text(keys)},
               &r, error);
}

// One more than the number of other players with a run ahead of this one. With a run of 1000
// ticks, one rival at 900 and 950 and another at 980, the count is 2 and the rank 3. Equal ticks
// go to the earlier run, then to the smaller id, the same order as in board_runs; change one and
// the other has to follow.
bool run_rank(Db* db, const std::string& stage, int speed, const std::string& key_hash,
              int64_t ticks, int64_t created_ms, const std::string& id, int64_t* rank,
              std::string* error) {
    DbResult r;
    if (!run(db,
             "SELECT COUNT(DISTINCT player_key) FROM runs WHERE stage = $1 AND speed = $2"
             " AND player_key <> $3 AND (ticks < $4 OR (ticks = $4 AND (created_ms < $5"
             " OR (created_ms = $5 AND id < $6))))",
             {db_text(stage), db_number(speed), db_text(key_hash), db_number(ticks),
              db_number(created_ms), db_text(id)},
             &r, error))
        return false;
    *rank = number(r.rows.at(0)[0]) + 1;
    return true;
}

// Numbers each player's runs from the best and keeps number 1, so a player with 900 and 950 ticks
// shows once, at 900. The limit applies after that, and so counts players, not runs.
bool board_runs(Db* db, const std::string& stage, int speed, int limit, std::vector<RunRow>* rows,
                std::string* error) {
    DbResult r;
    if (!run(db,
             "SELECT id, name, ticks, created_ms, paced FROM (SELECT r.id, p.name, r.ticks,"
             " r.created_ms, r.paced, ROW_NUMBER() OVER (PARTITION BY r.player_key"
             " ORDER BY r.ticks, r.created_ms, r.id) AS place FROM runs r JOIN players p"
             " ON p.key_hash = r.player_key WHERE r.stage = $1 AND r.speed = $2) best"
             " WHERE place = 1 ORDER BY ticks, created_ms, id LIMIT $3",
             {db_text(stage), db_number(speed), db_number(limit)}, &r, error))
        return false;
    rows->clear();
    for (const DbRow& c : r.rows)
        rows->push_back({text(c[0]), text(c[1]), number(c[2]), number(c[3]), number(c[4]) != 0});
    return true;
}

bool find_run_keys(Db* db, const std::string& id, std::string* keys, bool* found,
                   std::string* error) {
    return find_text(db, "SELECT keys FROM runs WHERE id = $1", id, keys, found, error);
}

bool add_session(Db* db, const std::string& id, const std::string& stage,
                 const std::string& key_hash, int64_t now, std::string* error) {
    DbResult r;
    return run(db,
               "INSERT INTO sessions (id, stage, player_key, created_ms) VALUES ($1, $2, $3, $4)",
               {db_text(id), db_text(stage), db_text(key_hash), db_number(now)}, &r, error);
}

// Reports a session already used as found, with used set in the row; use_session is what spends
// it.
bool find_session(Db* db, const std::string& id, SessionRow* row, bool* found, std::string* error) {
    DbResult r;
    if (!run(db, "SELECT stage, player_key, created_ms, used FROM sessions WHERE id = $1",
             {db_text(id)}, &r, error))
        return false;
    *found = !r.rows.empty();
    if (*found)
        *row = {text(r.rows[0][0]), text(r.rows[0][1]), number(r.rows[0][2]),
                number(r.rows[0][3]) != 0};
    return true;
}

// The test and the change are one statement, so of two requests spending the same session one gets
// *used true. An unknown id gives false just as a spent one does.
bool use_session(Db* db, const std::string& id, bool* used, std::string* error) {
    DbResult r;
    if (!run(db, "UPDATE sessions SET used = 1 WHERE id = $1 AND used = 0", {db_text(id)}, &r,
             error))
        return false;
    *used = r.changed == 1;
    return true;
}

// Deletes sessions used or not; one created exactly at `before` stays.
bool forget_sessions(Db* db, int64_t before, std::string* error) {
    DbResult r;
    return run(db, "DELETE FROM sessions WHERE created_ms < $1", {db_number(before)}, &r, error);
}
