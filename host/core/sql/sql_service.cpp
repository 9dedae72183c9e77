#include "core/sql/sql_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/sql/connection_pool.h"
#include "core/sql/integrity.h"
#include "core/sql/migrator.h"
#include "core/sql/values.h"
#include "core/window_state/window_state.h"

namespace brenvale {

using sql::SqlError;

namespace {

// Files of the configuration directory that are not the page's databases:
// the start-up backups, the window state, and SQLite's companions of any
// database (opening one of those as a database would damage it).
bool is_reserved_file_name(std::string_view name) {
  if (name == kBackupsFolderName || name == window_state::kFileName) return true;
  for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
    if (name.ends_with(suffix)) return true;
  }
  return false;
}

// Switching a file to WAL takes an exclusive lock without waiting for it, so
// another process setting up the same new file at that moment makes it fail
// with "database is locked"; it is tried again for as long as a busy
// database is waited for elsewhere.
void use_wal(sql::Connection& connection) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(sql::ConnectionPool::kBusyTimeoutMs);
  while (sqlite3_exec(connection.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) !=
         SQLITE_OK) {
    const bool busy = (sqlite3_extended_errcode(connection.get()) & 0xff) == SQLITE_BUSY;
    if (!busy || std::chrono::steady_clock::now() >= deadline) {
      throw SqlError(sql::database_error_text(connection.get()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// SQLite reads a statement text only up to a NUL, so what follows one
// would be dropped without a word while the call answered success.
void refuse_nul_characters(std::string_view sql) {
  if (const auto at = sql.find('\0'); at != std::string_view::npos) {
    throw SqlError("refused SQL text: it holds a NUL character at offset " + std::to_string(at) +
                   ", and the statements after it would not run");
  }
}

}  // namespace

std::string database_file_name(std::string_view url) {
  constexpr std::string_view kScheme = "sqlite:";
  if (!url.starts_with(kScheme)) {
    throw SqlError("unsupported connection string \"" + printable(url) +
                   "\": expected \"sqlite:\" followed by a file name");
  }
  const std::string_view name = url.substr(kScheme.size());
  const bool unsafe =
      name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos || std::filesystem::path(name).is_absolute();
  if (unsafe) {
    throw SqlError("refused connection string \"" + printable(url) +
                   "\": the database must be a plain file name inside the app config dir");
  }
  if (is_reserved_file_name(name)) {
    throw SqlError("refused connection string \"" + printable(url) + "\": \"" + printable(name) +
                   "\" is a file the application keeps for itself");
  }
  return std::string(name);
}

SqlService::SqlService(std::optional<std::filesystem::path> config_dir,
                       MigrationRegistry migrations)
    : config_dir_(std::move(config_dir)), migrations_(std::move(migrations)) {}

SqlService::~SqlService() { close_all(); }

std::string SqlService::load(const std::string& url) {
  std::lock_guard load_lock(load_mutex_);
  {
    std::lock_guard lock(pools_mutex_);
    if (pools_.count(url) > 0) return url;
  }
  const std::string name = database_file_name(url);
  if (!config_dir_) throw SqlError("No App config path was found!");
  std::error_code ec;
  std::filesystem::create_directories(*config_dir_, ec);
  if (ec || !std::filesystem::is_directory(*config_dir_)) {
    throw SqlError("Couldn't create app config dir");
  }
  const auto file = *config_dir_ / name;
  // SQLite takes an empty file for a new database; it is set up as one.
  const bool created =
      !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;

  // Before the pool opens: its connections take their settings from the
  // file's journal mode, and then no longer accept a PRAGMA that sets one.
  if (created) {
    auto setup = sql::Connection::open(file);
    use_wal(setup);
  }
  auto pool = sql::ConnectionPool::open(file, kPoolSize, url);
  {
    auto connection = pool->acquire();
    if (!created) {
      // A file that is not a database, or one damaged beyond the pages of
      // its schema, fails here rather than at the page's first statements:
      // it must not be taken for an empty database.
      if (auto finding = sql::quick_check_finding(*connection)) {
        std::fprintf(stderr, "brenvale: %s failed the database check: %s\n", file.c_str(),
                     finding->c_str());
        throw SqlError(name +
                       " is damaged: the database check found errors in it, so it was "
                       "not opened");
      }
    }
    // Kept registered after a failed load, so that the next load checks and
    // refuses again instead of opening a half-migrated database.
    if (const auto it = migrations_.find(url); it != migrations_.end()) {
      sql::run_migrations(*connection, it->second);
    }
  }
  std::lock_guard lock(pools_mutex_);
  pools_.emplace(url, std::move(pool));
  return url;
}

std::optional<std::string> SqlService::newest_good_backup(const std::string& url) const {
  const std::string name = database_file_name(url);
  if (!config_dir_) throw SqlError("No App config path was found!");
  const auto root = *config_dir_ / kBackupsFolderName;
  std::vector<std::string> folders;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // Only real folders, as the backups make them; a link may lead anywhere.
    if (it->symlink_status(ec).type() == std::filesystem::file_type::directory) {
      folders.push_back(it->path().filename().string());
    }
  }
  // The time-stamped names sort oldest first; the newest is looked at first.
  std::sort(folders.rbegin(), folders.rend());
  for (const auto& folder : folders) {
    if (sql::passes_quick_check(root / folder / name)) return folder;
  }
  return std::nullopt;
}

std::shared_ptr<sql::ConnectionPool> SqlService::pool(std::string_view key) const {
  std::lock_guard lock(pools_mutex_);
  const auto it = pools_.find(key);
  if (it == pools_.end()) throw SqlError("database " + std::string(key) + " not loaded");
  return it->second;
}

ExecuteResult SqlService::execute(std::string_view key, std::string_view sql, const Json& values) {
  refuse_nul_characters(sql);
  const auto database = pool(key);
  auto connection = database->acquire();
  sql::AutocommitScope scope(*connection);
  ExecuteResult result;
  connection->each_statement(sql, [&](sql::Statement& statement) {
    sql::bind_values(statement, values);
    // sqlite3_changes keeps the count of the last insert, update or delete,
    // so count it only when this statement changed something itself.
    const auto before = sqlite3_total_changes64(connection->get());
    while (statement.step()) {
    }
    if (sqlite3_total_changes64(connection->get()) != before) {
      result.rows_affected += sqlite3_changes64(connection->get());
    }
  });
  result.last_insert_id = sqlite3_last_insert_rowid(connection->get());
  scope.finish();
  database->note_write();
  return result;
}

Json SqlService::select(std::string_view key, std::string_view sql, const Json& values) {
  refuse_nul_characters(sql);
  auto connection = pool(key)->acquire();
  sql::AutocommitScope scope(*connection);
  Json rows = Json::array();
  connection->each_statement(sql, [&](sql::Statement& statement) {
    sql::bind_values(statement, values);
    while (statement.step()) rows.push_back(sql::decode_row(statement));
  });
  scope.finish();
  return rows;
}

void SqlService::close(std::string_view key) {
  std::shared_ptr<sql::ConnectionPool> closing;
  {
    std::lock_guard lock(pools_mutex_);
    const auto it = pools_.find(key);
    if (it == pools_.end()) throw SqlError("database " + std::string(key) + " not loaded");
    closing = std::move(it->second);
    pools_.erase(it);
  }
  closing->close();
}

void SqlService::close_all() {
  std::map<std::string, std::shared_ptr<sql::ConnectionPool>, std::less<>> closing;
  {
    std::lock_guard lock(pools_mutex_);
    closing.swap(pools_);
  }
  for (auto& [_, pool] : closing) pool->close();
}

}  // namespace brenvale
