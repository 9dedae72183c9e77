#include "core/sql/confinement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include "core/bridge/command.h"

namespace brenvale::sql {

namespace {

constexpr const char* kOutsideDatabase =
    "not authorized: SQL may not reach outside the application's database (ATTACH, DETACH and "
    "VACUUM INTO are refused)";
constexpr const char* kExtension = "not authorized: SQLite extensions cannot be loaded";
constexpr const char* kTokenizer =
    "not authorized: fts3_tokenizer is refused (it hands out and installs the host's function "
    "pointers)";

// Pragmas that only report; their argument says what to report on (a table,
// an index, a number of errors), never a new value.
constexpr std::array<std::string_view, 16> kReportingPragmas = {
    "collation_list",   "compile_options", "database_list", "foreign_key_check",
    "foreign_key_list", "function_list",   "index_info",    "index_list",
    "index_xinfo",      "integrity_check", "module_list",   "pragma_list",
    "quick_check",      "table_info",      "table_list",    "table_xinfo",
};

// Pragmas that act even when they are only read: they name or change the
// files SQLite writes, or work on the file or the process instead of
// reporting.
constexpr std::array<std::string_view, 6> kActingPragmas = {
    "data_store_directory", "incremental_vacuum",   "optimize",
    "shrink_memory",        "temp_store_directory", "wal_checkpoint",
};

// Statements are prepared and run on the thread that reads the error.
thread_local std::optional<std::string> last_refusal;

int refuse(std::string reason) {
  last_refusal = std::move(reason);
  return SQLITE_DENY;
}

bool is_one_of(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A pragma only reads when it reports, or when it is given no value; a value
// would change the connection that later calls of the page share.
int authorize_pragma(const char* pragma, const char* value) {
  std::string name = pragma == nullptr ? std::string() : std::string(pragma);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (is_one_of(name, kActingPragmas)) {
    return refuse("not authorized: PRAGMA " + printable(name) +
                  " is refused: it works on the database file or the host, not on the page's "
                  "data");
  }
  if (value == nullptr || is_one_of(name, kReportingPragmas)) return SQLITE_OK;
  return refuse("not authorized: PRAGMA " + printable(name) +
                " may only be read: SQL may not change a connection's settings");
}

int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
      // VACUUM rebuilds the database through a temporary one attached
      // under an empty name; any named file is another database.
      return first != nullptr && *first == '\0' ? SQLITE_OK : refuse(kOutsideDatabase);
    case SQLITE_DETACH:
      return refuse(kOutsideDatabase);
    case SQLITE_PRAGMA:
      return authorize_pragma(first, second);
    case SQLITE_FUNCTION:
      if (second == nullptr) return SQLITE_OK;
      if (sqlite3_stricmp(second, "load_extension") == 0) return refuse(kExtension);
      if (sqlite3_stricmp(second, "fts3_tokenizer") == 0) return refuse(kTokenizer);
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

void confine_to_own_database(Connection& connection) {
  sqlite3* db = connection.get();
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_enable_load_extension(db, 0);
  // Debian's SQLite lets fts3_tokenizer() register a tokenizer from any
  // pointer, which SQLite then calls.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  // No writes to the schema table or shadow tables, no journal_mode = OFF:
  // the ways SQL itself could damage the file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // Functions and virtual tables named in the schema run only when harmless.
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_set_authorizer(db, authorize, nullptr);
}

std::optional<std::string> take_refusal() {
  std::optional<std::string> reason;
  reason.swap(last_refusal);
  return reason;
}

}  // namespace brenvale::sql
