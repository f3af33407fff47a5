/*
 * Brings a database up to the schema this hub expects. migrate does everything in one transaction:
 * it takes the lock on PostgreSQL, makes the table of applied versions if need be, reads the
 * highest version there and runs the migrations that follow it. A failing step rolls the
 * transaction back, so the database gets either all the pending migrations or none of them.
 */
#include "migrations.h"

#include <cstdlib>
#include <iterator>

namespace {

// Times are milliseconds since 1970 (UTC); flags are 0 or 1, which both engines store alike.
constexpr const char* MIGRATIONS[] = {
    // 1: players, stages and their proving queue, runs, sessions.
    "CREATE TABLE players (key_hash TEXT PRIMARY KEY, name TEXT NOT NULL,"
    " name_form TEXT NOT NULL UNIQUE, created_ms BIGINT NOT NULL);"
    "CREATE TABLE stages (id TEXT PRIMARY KEY, text TEXT NOT NULL, name TEXT NOT NULL,"
    " author_key TEXT NOT NULL REFERENCES players (key_hash), status TEXT NOT NULL,"
    " reason TEXT NOT NULL DEFAULT '', proof TEXT NOT NULL DEFAULT '',"
    " time_limit INTEGER NOT NULL DEFAULT 0, gold INTEGER NOT NULL DEFAULT 0,"
    " silver INTEGER NOT NULL DEFAULT 0, bronze INTEGER NOT NULL DEFAULT 0,"
    " solver INTEGER NOT NULL DEFAULT 0, tightest_ms INTEGER NOT NULL DEFAULT 0,"
    " created_ms BIGINT NOT NULL, decided_ms BIGINT NOT NULL DEFAULT 0);"
    "CREATE INDEX stages_listed ON stages (status, created_ms);"
    "CREATE TABLE proving_queue (stage_id TEXT PRIMARY KEY REFERENCES stages (id),"
    " queued_ms BIGINT NOT NULL, claimed_by TEXT NOT NULL DEFAULT '',"
    " lease_until_ms BIGINT NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE runs (id TEXT PRIMARY KEY, stage TEXT NOT NULL, speed INTEGER NOT NULL,"
    " player_key TEXT NOT NULL REFERENCES players (key_hash), ticks INTEGER NOT NULL,"
    " created_ms BIGINT NOT NULL, paced INTEGER NOT NULL, keys TEXT NOT NULL);"
    "CREATE INDEX runs_board ON runs (stage, speed, player_key, ticks, created_ms);"
    "CREATE TABLE sessions (id TEXT PRIMARY KEY, stage TEXT NOT NULL,"
    " player_key TEXT NOT NULL, created_ms BIGINT NOT NULL, used INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX sessions_age ON sessions (created_ms);",
};

constexpr const char* VERSIONS_TABLE = "CREATE TABLE IF NOT EXISTS schema_migrations ("
                                       "version INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL)";

// Hubs starting together on one PostgreSQL take turns: the first migrates, the others then
// find nothing left to do. The lock goes with the transaction.
constexpr const char* POSTGRES_TURN = "SELECT pg_advisory_xact_lock(7250061)";

// Returns false so that a failing step can give its message, undo the transaction and leave
// migrate in one statement.
bool fail(Db* db, const DbResult& r, const std::string& what, std::string* error) {
    *error = what + ": " + r.error;
    db_rollback(db);
    return false;
}

} // namespace

// A migration's number is its place in MIGRATIONS counted from 1, so new ones go at the end.
// Editing an old one would not reach the databases that have had it, as they record only the
// number; moving or removing one would shift the numbers of those after it.
int latest_migration() {
    return (int)std::size(MIGRATIONS);
}

bool migrate(Db* db, std::string* error) {
    DbResult r = db_begin(db);
    if (!r.ok) return fail(db, r, "the database cannot be changed", error);
    // The lock comes before the versions are read: a hub that read them first could find none,
    // wait its turn, and then try to create tables the first hub had already made.
    if (db_kind(db) == DB_POSTGRESQL && !(r = db_run(db, POSTGRES_TURN)).ok)
        return fail(db, r, "the migrations' lock", error);
    if (!(r = db_run(db, VERSIONS_TABLE)).ok) return fail(db, r, "the migrations' table", error);
    // MAX over an empty table is null, which COALESCE turns into 0, so a new database starts from
    // migration 1.
    if (!(r = db_run(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations")).ok)
        return fail(db, r, "the migrations' table", error);
    const int done = std::atoi(r.rows.at(0).at(0).value_or("0").c_str());
    if (done > latest_migration()) {
        db_rollback(db);
        *error = "the database has had migration " + std::to_string(done) +
                 ", this skyframe-hub knows them up to " + std::to_string(latest_migration());
        return false;
    }
    // With one migration known, a new database runs n = 1, which is MIGRATIONS[0]; a database that
    // has had it skips the loop.
    for (int n = done + 1; n <= latest_migration(); ++n) {
        if (!(r = db_run(db, MIGRATIONS[n - 1])).ok)
            return fail(db, r, "migration " + std::to_string(n), error);
        if (!(r = db_run(db, "INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)",
                         {db_number(n), db_number(0)}))
                 .ok)
            return fail(db, r, "migration " + std::to_string(n), error);
    }
    if (!(r = db_commit(db)).ok) return fail(db, r, "the migrations' commit", error);
    return true;
}
