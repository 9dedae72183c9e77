// The SQL service behind `sql.load`, `sql.execute` and `sql.select`: one
// connection pool per loaded database file in the application configuration
// directory, migrated before its pool is registered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/command.h"
#include "core/sql/schema_migration.h"

namespace brenvale {

namespace sql {
class ConnectionPool;
}

struct ExecuteResult {
  std::int64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

// The folder of the configuration directory that holds the start-up backups.
inline constexpr std::string_view kBackupsFolderName = "backups";

// The database file that a connection string names: "sqlite:" followed by a
// plain file name. Anything that could reach outside the configuration
// directory (absolute, "/", "\\", "..", empty, NUL) is refused with an error,
// and so are the names of the directory's other files ("backups", the window
// state, SQLite's "-wal", "-shm" and "-journal" companions).
std::string database_file_name(std::string_view url);

class SqlService {
 public:
  static constexpr std::size_t kPoolSize = 4;

  // `config_dir` empty: every load fails with "No App config path was found!".
  explicit SqlService(std::optional<std::filesystem::path> config_dir,
                      MigrationRegistry migrations = {});
  ~SqlService();
  SqlService(const SqlService&) = delete;
  SqlService& operator=(const SqlService&) = delete;

  // Opens the database (creating the file in WAL mode when missing), checks
  // an existing file (a damaged one is refused, unchanged), applies
  // the migrations registered for exactly this url, and registers the pool
  // under the url, which is also the returned key. Until a load has succeeded
  // every load runs the migration checks again; afterwards it returns at once.
  std::string load(const std::string& url);

  // Runs the statements of `sql` on one pooled connection with `values` bound.
  // So `BEGIN IMMEDIATE; …; COMMIT` in one call stores all or nothing: when a
  // statement fails, a transaction the call opened is rolled back before the
  // connection goes back to the pool, and a transaction the call leaves open
  // is rolled back and answered as an error.
  ExecuteResult execute(std::string_view key, std::string_view sql, const Json& values);
  // As execute, answering the rows (objects keyed by column name).
  Json select(std::string_view key, std::string_view sql, const Json& values);

  // The name of the newest folder in "backups" whose copy of the url's
  // database passes the database check, or nothing when none does. The
  // copies are only read.
  std::optional<std::string> newest_good_backup(const std::string& url) const;

  // Closes one pool; a later load opens it again. Throws when not loaded.
  void close(std::string_view key);
  // Closes every pool (at exit).
  void close_all();

 private:
  std::shared_ptr<sql::ConnectionPool> pool(std::string_view key) const;

  const std::optional<std::filesystem::path> config_dir_;
  const MigrationRegistry migrations_;
  std::mutex load_mutex_;  // one load at a time: a database is migrated once
  mutable std::mutex pools_mutex_;
  std::map<std::string, std::shared_ptr<sql::ConnectionPool>, std::less<>> pools_;
};

}  // namespace brenvale
