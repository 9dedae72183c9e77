// Keeps the SQL that the page sends inside the connection's own database
// file and away from the connection's settings and the host's memory:
// SQLite can otherwise attach, detach and write other files anywhere the
// process may write (ATTACH, DETACH, VACUUM INTO, PRAGMA temp_store_directory),
// load extensions, hand out and call function pointers (fts3_tokenizer), and
// change a pooled connection for every later call (PRAGMA foreign_keys = OFF,
// query_only, busy_timeout, ...).
#pragma once

#include <optional>
#include <string>

#include "core/sql/sqlite.h"

namespace brenvale::sql {

// Installs the authorizer that refuses those statements and switches off
// extensions, FTS3's tokenizer registration and trusted schemas (defensive
// mode on), on a newly opened connection whose own settings are made.
void confine_to_own_database(Connection& connection);

// Why the authorizer refused the statement that just failed on this thread,
// once; nothing when it refused nothing.
std::optional<std::string> take_refusal();

}  // namespace brenvale::sql
