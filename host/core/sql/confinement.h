// Keeps the SQL that the page sends inside the connection's own database
// file: SQLite can otherwise attach, detach and write other files anywhere
// the process may write (ATTACH, DETACH, VACUUM INTO) and load extensions.
#pragma once

#include <optional>
#include <string>

#include "core/sql/sqlite.h"

namespace brenvale::sql {

// Installs the authorizer that refuses those statements and turns the
// loading of extensions off, on a newly opened connection.
void confine_to_own_database(Connection& connection);

// Why the authorizer refused the statement that just failed on this thread,
// once; nothing when it refused nothing.
std::optional<std::string> take_refusal();

}  // namespace brenvale::sql
