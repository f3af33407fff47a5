// The hub's database, embedded (SQLite, one file) or shared (PostgreSQL, any number of hubs):
// one connection per thread, SQL with numbered parameters ($1, $2, ...) that both read the
// same way, every value bound, never written into the SQL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum DbKind : int { DB_SQLITE, DB_POSTGRESQL };

struct DbTarget {
    DbKind kind = DB_SQLITE;
    std::string where; // the SQLite file, or PostgreSQL's connection URL
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); false with the reason.
bool parse_db_target(const std::string& text, DbTarget* target, std::string* error);
// "sqlite" or "postgresql", as the health check names them.
const char* db_kind_name(DbKind kind);

struct DbValue {
    bool null = false;
    bool is_number = false;
    int64_t number = 0;
    std::string text;
};
DbValue db_text(const std::string& text);
DbValue db_number(int64_t number);
DbValue db_null();

using DbRow = std::vector<std::optional<std::string>>; // a column's value as text; null empty

struct DbResult {
    bool ok = false;
    std::string error;
    // Another writer held the database too long, or a row another transaction had changed:
    // the same work may succeed when tried again.
    bool busy = false;
    std::vector<DbRow> rows;
    int64_t changed = 0; // rows an INSERT, UPDATE or DELETE changed
};

struct Db;

// Opens a connection: SQLite in WAL mode with a busy timeout, foreign keys on; false with the
// reason.
Db* db_open(const DbTarget& target, std::string* error);
void db_close(Db* db);
DbKind db_kind(const Db* db);

DbResult db_run(Db* db, const std::string& sql, const std::vector<DbValue>& values = {});

// A transaction that writes: SQLite takes its write lock at once (BEGIN IMMEDIATE), so that two
// writers wait for each other instead of failing half-way.
DbResult db_begin(Db* db);
DbResult db_commit(Db* db);
void db_rollback(Db* db);

// What a SELECT that claims rows ends with: PostgreSQL locks the rows it takes and passes over
// those another hub has locked; SQLite's one writer needs neither.
const char* db_claim_clause(const Db* db);

// The connection of this thread to the target, opened on first use and opened again after
// PostgreSQL dropped it; null (with the reason) when it cannot be opened.
Db* thread_db(const DbTarget& target, std::string* error);

// A copy of a SQLite database into the file at path, made while it is in use.
bool db_backup(const DbTarget& target, const std::string& path, std::string* error);
