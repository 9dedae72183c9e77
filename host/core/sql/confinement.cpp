#include "core/sql/confinement.h"

#include <cstring>

namespace brenvale::sql {

namespace {

constexpr const char* kOutsideDatabase =
    "not authorized: SQL may not reach outside the application's database (ATTACH, DETACH and "
    "VACUUM INTO are refused)";
constexpr const char* kExtension = "not authorized: SQLite extensions cannot be loaded";

// Statements are prepared and run on the thread that reads the error.
thread_local std::optional<std::string> last_refusal;

int refuse(const char* reason) {
  last_refusal = reason;
  return SQLITE_DENY;
}

int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
      // VACUUM rebuilds the database through a temporary one attached
      // under an empty name; any named file is another database.
      return first != nullptr && *first == '\0' ? SQLITE_OK : refuse(kOutsideDatabase);
    case SQLITE_DETACH:
      return refuse(kOutsideDatabase);
    case SQLITE_FUNCTION:
      return second != nullptr && std::strcmp(second, "load_extension") == 0 ? refuse(kExtension)
                                                                             : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

void confine_to_own_database(Connection& connection) {
  sqlite3* db = connection.get();
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_enable_load_extension(db, 0);
  sqlite3_set_authorizer(db, authorize, nullptr);
}

std::optional<std::string> take_refusal() {
  std::optional<std::string> reason;
  reason.swap(last_refusal);
  return reason;
}

}  // namespace brenvale::sql
