// The shared engine: PostgreSQL through libpq, every value sent apart from the SQL.
#include "db_connection.h"

#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>

namespace {

// SQLSTATEs after which the same work may succeed when tried again: a serialization failure,
// a deadlock, a lock not available.
constexpr const char* RETRYABLE_STATES[] = {"40001", "40P01", "55P03"};

void quiet(void*, const char*) {}

} // namespace

bool postgres_open(Db* db, std::string* error) {
    db->pg = PQconnectdb(db->target.where.c_str());
    if (!db->pg || PQstatus(db->pg) != CONNECTION_OK) {
        std::string why = db->pg ? PQerrorMessage(db->pg) : "out of memory";
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        *error = "cannot connect to PostgreSQL: " + why;
        return false;
    }
    // "relation already exists, skipping" and the like are no news for the journal.
    PQsetNoticeProcessor(db->pg, quiet, nullptr);
    return true;
}

void postgres_close(Db* db) {
    if (db->pg) PQfinish(db->pg);
    db->pg = nullptr;
}

bool postgres_lost(const Db* db) {
    return db->pg && PQstatus(db->pg) != CONNECTION_OK;
}

DbResult postgres_run(Db* db, const std::string& sql, const std::vector<DbValue>& values) {
    std::vector<const char*> texts;
    for (const DbValue& v : values)
        texts.push_back(v.null ? nullptr : v.text.c_str());
    // Without values the text may hold several statements (a migration).
    PGresult* result = values.empty() ? PQexec(db->pg, sql.c_str())
                                      : PQexecParams(db->pg, sql.c_str(), (int)values.size(),
                                                     nullptr, texts.data(), nullptr, nullptr, 0);
    DbResult r;
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        r.ok = true;
        for (int row = 0; row < PQntuples(result); ++row) {
            DbRow cells;
            for (int c = 0; c < PQnfields(result); ++c)
                if (PQgetisnull(result, row, c))
                    cells.emplace_back(std::nullopt);
                else
                    cells.emplace_back(std::string(PQgetvalue(result, row, c),
                                                   (size_t)PQgetlength(result, row, c)));
            r.rows.push_back(std::move(cells));
        }
        r.changed = std::atoll(PQcmdTuples(result));
    } else {
        r.error = result ? PQresultErrorMessage(result) : PQerrorMessage(db->pg);
        while (!r.error.empty() && r.error.back() == '\n')
            r.error.pop_back();
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        for (const char* retry : RETRYABLE_STATES)
            r.busy = r.busy || (state && std::strcmp(state, retry) == 0);
    }
    PQclear(result);
    return r;
}
