/*
 * Picks the engine for each database call by the kind of the target and keeps one open connection
 * per thread. A target parsed from text goes to thread_db, which opens it through db_open on first
 * use and hands the same connection back later. Statements, including those that begin and end a
 * transaction, pass through db_run to SQLite or PostgreSQL. A connection belongs to the thread
 * that opened it and is closed when that thread ends, so its pointer must not be handed to
 * another.
 */
#include "db_connection.h"

#include "platform/file_replace.h"

#include <memory>

namespace {

constexpr const char* SQLITE_PREFIX = "sqlite:";
constexpr const char* POSTGRES_PREFIXES[] = {"postgresql://", "postgres://"};

// Its destructor closes the connection when the thread ends; db_close accepts null, for a thread
// that never opened one.
struct ThreadDb {
    Db* db = nullptr;
    ~ThreadDb() { db_close(db); }
};
thread_local ThreadDb t_db;

} // namespace

bool parse_db_target(const std::string& text, DbTarget* target, std::string* error) {
    for (const char* prefix : POSTGRES_PREFIXES)
        if (text.rfind(prefix, 0) == 0) {
            *target = {DB_POSTGRESQL, text};
            return true;
        }
    // The bare prefix is refused, as it names no file. "sqlite:hub.db" leaves "hub.db" in where,
    // while a PostgreSQL URL is kept whole, prefix included, because libpq reads it so.
    if (text.rfind(SQLITE_PREFIX, 0) == 0 && text.size() > std::string(SQLITE_PREFIX).size()) {
        *target = {DB_SQLITE, text.substr(std::string(SQLITE_PREFIX).size())};
        return true;
    }
    *error = "--db takes sqlite:PATH or postgresql://...";
    return false;
}

const char* db_kind_name(DbKind kind) {
    return kind == DB_POSTGRESQL ? "postgresql" : "sqlite";
}

DbValue db_text(const std::string& text) {
    DbValue v;
    v.text = text;
    return v;
}

// Carries the number twice: SQLite binds the integer, PostgreSQL is sent the text.
DbValue db_number(int64_t number) {
    DbValue v;
    v.is_number = true;
    v.number = number;
    v.text = std::to_string(number);
    return v;
}

DbValue db_null() {
    DbValue v;
    v.null = true;
    return v;
}

Db* db_open(const DbTarget& target, std::string* error) {
    std::unique_ptr<Db> db(new Db);
    db->target = target;
    if (target.kind == DB_SQLITE) {
        // A failed open can leave a handle behind, and the unique_ptr frees only the Db record, so
        // the engine's close has to come first.
        if (!make_folders_above(target.where, error) || !sqlite_open(db.get(), error)) {
            sqlite_close(db.get());
            return nullptr;
        }
    } else if (!postgres_open(db.get(), error)) {
        postgres_close(db.get());
        return nullptr;
    }
    return db.release();
}

void db_close(Db* db) {
    if (!db) return;
    // Each engine's close skips a handle that is null, so both can be called whatever the kind.
    sqlite_close(db);
    postgres_close(db);
    delete db;
}

DbKind db_kind(const Db* db) {
    return db->target.kind;
}

DbResult db_run(Db* db, const std::string& sql, const std::vector<DbValue>& values) {
    return db->target.kind == DB_SQLITE ? sqlite_run(db, sql, values)
                                        : postgres_run(db, sql, values);
}

DbResult db_begin(Db* db) {
    return db_run(db, db->target.kind == DB_SQLITE ? "BEGIN IMMEDIATE" : "BEGIN");
}

DbResult db_commit(Db* db) {
    return db_run(db, "COMMIT");
}

void db_rollback(Db* db) {
    db_run(db, "ROLLBACK");
}

const char* db_claim_clause(const Db* db) {
    return db->target.kind == DB_POSTGRESQL ? " FOR UPDATE SKIP LOCKED" : "";
}

Db* thread_db(const DbTarget& target, std::string* error) {
    // Reopening deletes the old Db, so a pointer from an earlier call is not to be kept across
    // this one. For SQLite postgres_lost is false, as pg is null.
    if (t_db.db && (t_db.db->target.where != target.where || postgres_lost(t_db.db))) {
        db_close(t_db.db);
        t_db.db = nullptr;
    }
    if (!t_db.db) t_db.db = db_open(target, error);
    return t_db.db;
}

bool db_backup(const DbTarget& target, const std::string& path, std::string* error) {
    if (target.kind != DB_SQLITE) {
        *error = "backup copies a SQLite database; back PostgreSQL up with pg_dump";
        return false;
    }
    // A connection of its own, closed again below, apart from the one thread_db keeps.
    Db* db = db_open(target, error);
    if (!db) return false;
    const bool ok = sqlite_backup(db, path, error);
    db_close(db);
    return ok;
}
