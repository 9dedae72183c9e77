// Brings a database to the newest schema version and keeps the record of
// what was applied in `_migrations`.
#pragma once

#include <span>

#include "core/sql/schema_migration.h"
#include "core/sql/sqlite.h"

namespace brenvale::sql {

// Refuses (SqlError, database unchanged) when a recorded migration is only
// partially applied, is not in `migrations`, or was applied from a different
// text; otherwise applies the missing up migrations in ascending version
// order, one transaction each. A failing migration rolls back itself only and
// fails with "while executing migration <version>: <error>".
void run_migrations(Connection& connection, std::span<const SchemaMigration> migrations);

}  // namespace brenvale::sql
