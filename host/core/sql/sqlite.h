// Small RAII wrapper over the SQLite C API: one connection, its prepared
// statements, and SQLite's errors in the service's text.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brenvale::sql {

// Every failure of the SQL service; its text goes to the page unchanged.
class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "error returned from database: (code: <extended result code>) <message>"
std::string database_error_text(int extended_code, std::string_view message);
// The connection's last error in that form.
std::string database_error_text(sqlite3* db);

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

  // Advances; true while a row is available. Throws SqlError on failure.
  bool step();
  sqlite3_stmt* get() const { return stmt_.get(); }
  sqlite3* db() const { return db_; }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

class StatementCache;

class Connection {
 public:
  // Opens (creating when missing) the file for reading and writing. The
  // connection must be used by one thread at a time.
  static Connection open(const std::filesystem::path& file);
  // Opens an existing file for reading only. `without_log`: as a file that
  // nothing writes, whose log (if any) is not read, so that SQLite makes no
  // "-wal" or "-shm" file beside it; otherwise SQLite may create those.
  static Connection open_read_only(const std::filesystem::path& file, bool without_log);

  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  sqlite3* get() const { return db_.get(); }

  // Prepares the first statement of `sql` and drops it from the front of
  // `sql`. Nothing when only blanks and comments remain.
  std::optional<Statement> prepare_next(std::string_view& sql);

  // Runs every statement of the script to completion, discarding rows.
  void run_script(std::string_view sql);

  // Hands each statement of `sql` to `run` in turn, preparing each only after
  // the one before it has run (a text may create a table and then fill it).
  // A text that turns out to hold a single statement keeps it prepared for
  // the next call with the same text. Each statement is reset after its run,
  // however the run ends, so none keeps a read lock or its bound values.
  void each_statement(std::string_view sql, const std::function<void(Statement&)>& run);

  bool in_transaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

  // Rolls back an open transaction; true when the connection is in autocommit
  // mode afterwards. Never throws: it runs while a failure is on its way out.
  bool roll_back_open_transaction() noexcept;

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  explicit Connection(sqlite3* db);
  std::unique_ptr<sqlite3, Close> db_;
  std::unique_ptr<StatementCache> statements_;  // finalized before the connection closes
};

// One call's use of a pooled connection: whatever happens, the connection is
// handed back in autocommit mode. A transaction that a failing statement left
// open is rolled back on the way out; one that the statements opened and did
// not end makes `finish` roll it back and fail, since nothing of it is stored.
class AutocommitScope {
 public:
  explicit AutocommitScope(Connection& connection) : connection_(connection) {}
  AutocommitScope(const AutocommitScope&) = delete;
  AutocommitScope& operator=(const AutocommitScope&) = delete;
  ~AutocommitScope() { connection_.roll_back_open_transaction(); }

  // Call after the last statement succeeded.
  void finish();

 private:
  Connection& connection_;
};

}  // namespace brenvale::sql
