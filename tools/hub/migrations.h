// The hub's tables, made and changed by numbered migrations applied in order at start. Each
// runs once, in the transaction that records it; a database that a newer hub has migrated
// further is left alone.
#pragma once

#include "db.h"

#include <string>

// The number of the last migration this hub knows.
int latest_migration();

// Applies the migrations the database has not had; false with the reason.
bool migrate(Db* db, std::string* error);
