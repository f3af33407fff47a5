// The embedded engine: one SQLite file in WAL mode, so that readers go on beside the one
// writer, and a busy timeout, so that a second writer waits for the first instead of failing.
#include "db_connection.h"

#include "platform/file_replace.h"

#include <sqlite3.h>

namespace {

// Five seconds; a lock held longer comes back as SQLITE_BUSY, which failed() turns into busy.
constexpr int BUSY_TIMEOUT_MS = 5000;

// WAL mode stays with the file, but synchronous and foreign_keys hold for one connection only, so
// these run at each open.
constexpr const char* OPENING_PRAGMAS = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                        "PRAGMA foreign_keys = ON;";

bool busy_code(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Must be called before the connection is used again, since sqlite3_errmsg tells of its latest
// call.
DbResult failed(sqlite3* lite, int code) {
    DbResult r;
    r.error = sqlite3_errmsg(lite);
    r.busy = busy_code(code);
    return r;
}

// Binds $1, $2, ... wherever the statement names them.
int bind_values(sqlite3_stmt* stmt, const std::vector<DbValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        std::string name = "$"; // "$" + a number trips GCC 12's -Wrestrict
        name += std::to_string(i + 1);
        const int at = sqlite3_bind_parameter_index(stmt, name.c_str());
        // One list of values serves every statement in the SQL, and a statement need not name them
        // all.
        if (at == 0) continue;
        const DbValue& v = values[i];
        const int code = v.null        ? sqlite3_bind_null(stmt, at)
                         : v.is_number ? sqlite3_bind_int64(stmt, at, v.number)
                                       : sqlite3_bind_text(stmt, at, v.text.data(),
                                                           (int)v.text.size(), SQLITE_TRANSIENT);
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

int step_rows(sqlite3_stmt* stmt, DbResult* r) {
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        DbRow row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // Asked for before sqlite3_column_bytes, because this call may convert the value, and
            // the length must be that of the converted text. A number thus arrives as text too,
            // and NULL as a null pointer.
            const unsigned char* text = sqlite3_column_text(stmt, c);
            if (text)
                row.emplace_back(
                    std::string((const char*)text, (size_t)sqlite3_column_bytes(stmt, c)));
            else
                row.emplace_back(std::nullopt);
        }
        r->rows.push_back(std::move(row));
    }
    // SQLITE_DONE when the rows ran out; any other code is an error for sqlite_run to report.
    return code;
}

} // namespace

bool sqlite_open(Db* db, std::string* error) {
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use it at once.
    // A failure may still leave a handle in db->lite, which db_open closes.
    const int code =
        sqlite3_open_v2(db->target.where.c_str(), &db->lite,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        *error = "cannot open " + db->target.where + ": " +
                 (db->lite ? sqlite3_errmsg(db->lite) : sqlite3_errstr(code));
        return false;
    }
    sqlite3_busy_timeout(db->lite, BUSY_TIMEOUT_MS);
    const DbResult r = sqlite_run(db, OPENING_PRAGMAS, {});
    if (!r.ok) *error = db->target.where + ": " + r.error;
    return r.ok;
}

void sqlite_close(Db* db) {
    if (db->lite) sqlite3_close(db->lite);
    db->lite = nullptr;
}

DbResult sqlite_run(Db* db, const std::string& sql, const std::vector<DbValue>& values) {
    DbResult r;
    const char* at = sql.c_str();
    const char* end = at + sql.size();
    // Each prepare compiles one statement and leaves tail at the next. Rows of all statements
    // gather in one result, while changed is overwritten by each. A failure stops the loop, but
    // what earlier statements did stays unless a transaction is rolled back.
    while (at < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int code = sqlite3_prepare_v2(db->lite, at, (int)(end - at), &stmt, &tail);
        if (code != SQLITE_OK) return failed(db->lite, code);
        at = tail;
        if (!stmt) continue; // only blanks or a comment were left
        code = bind_values(stmt, values);
        if (code == SQLITE_OK) code = step_rows(stmt, &r);
        // Finalized on success and failure alike: sqlite3_close refuses a connection that still
        // has statements.
        sqlite3_finalize(stmt);
        if (code != SQLITE_DONE) return failed(db->lite, code);
        r.changed = sqlite3_changes(db->lite);
    }
    r.ok = true;
    return r;
}

bool sqlite_backup(Db* db, const std::string& path, std::string* error) {
    FileReplacement fresh;
    // The copy is written to a temporary file and takes its place at path only in
    // finish_replacement, so a failed copy does not touch an earlier backup.
    if (!begin_replacement(path, 0600, &fresh, error)) return false;
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open(fresh.temporary.c_str(), &copy) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db->lite, "main");
        // -1 copies all pages in one step, so anything but SQLITE_DONE means the copy is
        // incomplete.
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) sqlite3_backup_finish(backup);
        if (!ok) *error = "cannot copy " + db->target.where + ": " + sqlite3_errmsg(copy);
    } else {
        *error = "cannot write " + path + ": " + sqlite3_errmsg(copy);
    }
    // Closed before the file is moved or abandoned; a failed sqlite3_open can leave a handle to
    // close as well.
    sqlite3_close(copy);
    if (!ok) {
        abandon_replacement(&fresh);
        return false;
    }
    return finish_replacement(&fresh, error);
}
