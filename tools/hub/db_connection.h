// What db.cpp and the two engines' files share: the connection record and each engine's
// operations. Only the engines' own files include their libraries.
#pragma once

#include "db.h"

struct sqlite3;
struct pg_conn;

struct Db {
    DbTarget target;
    sqlite3* lite = nullptr;
    pg_conn* pg = nullptr;
};

bool sqlite_open(Db* db, std::string* error);
void sqlite_close(Db* db);
DbResult sqlite_run(Db* db, const std::string& sql, const std::vector<DbValue>& values);
bool sqlite_backup(Db* db, const std::string& path, std::string* error);

bool postgres_open(Db* db, std::string* error);
void postgres_close(Db* db);
DbResult postgres_run(Db* db, const std::string& sql, const std::vector<DbValue>& values);
// Whether the server dropped the connection: it is opened again before the next use.
bool postgres_lost(const Db* db);
