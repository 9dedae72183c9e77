// Whether a database file is whole: SQLite's quick check, which reads every
// page of every table and index (but does not match indexes against their
// tables). A file damaged beyond its first page opens and reads its schema
// without a complaint; only reading the damaged pages shows it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/sql/sqlite.h"

namespace brenvale::sql {

// The check's first finding, or nothing when the database passes it.
// Throws SqlError when the file cannot be read as a database at all.
std::optional<std::string> quick_check_finding(Connection& connection);

// Whether the file (with its "-wal" beside it, if any) opens as a database
// and passes the check. Opens it read-only: the file is not changed.
bool passes_quick_check(const std::filesystem::path& file);

}  // namespace brenvale::sql
