/*
 * Cuts SQL text into prepared statements, runs them on one connection and throws SQLite's failures
 * as SqlError. Connection::prepare_next is the base: run_script and each_statement both take the
 * text through it one statement at a time, so a later statement can use what an earlier one
 * created. each_statement first asks the connection's StatementCache and hands it a text that
 * proved to hold one statement. AutocommitScope surrounds such runs and relies on
 * roll_back_open_transaction to give the connection back without an open transaction.
 */
#include "core/sql/sqlite.h"

#include <cctype>
#include <limits>

#include "core/sql/confinement.h"
#include "core/sql/statement_cache.h"

namespace brenvale::sql {

std::string database_error_text(int extended_code, std::string_view message) {
  return "error returned from database: (code: " + std::to_string(extended_code) + ") " +
         std::string(message);
}

// Code and message are read before anything else touches the connection, because a later SQLite
// call on it may replace both.
std::string database_error_text(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  const std::string_view message = sqlite3_errmsg(db);
  // SQLite says only "not authorized" or "authorization denied"; the
  // authorizer knows why.
  const bool refused = code == SQLITE_AUTH || message.starts_with("not authorized");
  // A reason replaces SQLite's message only when the error is a refusal; other errors keep
  // SQLite's own text.
  if (auto reason = take_refusal(); reason && refused) {
    return database_error_text(code, *reason);
  }
  return database_error_text(code, message);
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqlError(database_error_text(db_));
}

Connection::Connection(sqlite3* db) : db_(db), statements_(std::make_unique<StatementCache>()) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

namespace {

sqlite3* open_handle(const std::string& file, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open normally still yields a handle that holds the error, so the text is built
    // before the handle is closed. The handle is null only when SQLite could not allocate it, and
    // then the result code alone has to supply the text.
    std::string error =
        raw == nullptr ? database_error_text(rc, sqlite3_errstr(rc)) : database_error_text(raw);
    sqlite3_close_v2(raw);
    throw SqlError(error);
  }
  sqlite3_extended_result_codes(raw, 1);
  return raw;
}

// "file:" followed by the absolute path, every byte but the unreserved ones
// and "/" written as "%XX", so that no "?" or "#" in it starts a query.
std::string file_uri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // The bytes are taken as unsigned because isalnum is undefined for negative values and the shift
  // below must give an index from 0 to 15. A "?" (0x3F) becomes "%3F" and a blank (0x20) becomes
  // "%20".
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri;
}

}  // namespace

Connection Connection::open(const std::filesystem::path& file) {
  return Connection(open_handle(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
}

Connection Connection::open_read_only(const std::filesystem::path& file, bool without_log) {
  if (!without_log) return Connection(open_handle(file.string(), SQLITE_OPEN_READONLY));
  return Connection(
      open_handle(file_uri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI));
}

std::optional<Statement> Connection::prepare_next(std::string_view& sql) {
  // SQLite takes the length as an int, and a negative one would make it read up to a NUL that a
  // string_view need not have.
  if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw SqlError("statement text too long");
  }
  while (!sql.empty()) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    // The statement owns the handle before the result is checked, so the throw below leaks
    // nothing; finalizing null does nothing.
    Statement statement(db_.get(), raw);
    if (rc != SQLITE_OK) throw SqlError(database_error_text(db_.get()));
    const auto consumed = static_cast<std::size_t>(tail - sql.data());
    sql.remove_prefix(consumed);
    if (raw != nullptr) return statement;
    // Without this the loop would not end on a text that begins with a NUL byte, where SQLite
    // stops at once.
    if (consumed == 0) break;  // nothing left that SQLite would read
  }
  sql = {};
  return std::nullopt;
}

void Connection::run_script(std::string_view sql) {
  while (auto statement = prepare_next(sql)) {
    while (statement->step()) {
    }
  }
}

bool Connection::roll_back_open_transaction() noexcept {
  // SQLite ends the transaction by itself on some errors, such as a full disk, and a ROLLBACK
  // would then fail for want of one.
  if (!in_transaction()) return true;
  // A failed ROLLBACK leaves the transaction open; the pool then closes the
  // connection, which ends it all the same.
  sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return !in_transaction();
}

void AutocommitScope::finish() {
  if (!connection_.in_transaction()) return;
  connection_.roll_back_open_transaction();
  throw SqlError(
      "a transaction was left open and has been rolled back: end it with COMMIT in the same "
      "call");
}

namespace {

// Resets a statement when its run ends, however it ends.
class ResetAfterRun {
 public:
  explicit ResetAfterRun(Statement& statement) : statement_(statement) {}
  ~ResetAfterRun() {
    // sqlite3_reset leaves the bound values in place, so they need the second call.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
  }
  ResetAfterRun(const ResetAfterRun&) = delete;
  ResetAfterRun& operator=(const ResetAfterRun&) = delete;

 private:
  Statement& statement_;
};

}  // namespace

void Connection::each_statement(std::string_view sql, const std::function<void(Statement&)>& run) {
  if (Statement* kept = statements_->find(sql)) {
    ResetAfterRun reset(*kept);
    run(*kept);
    return;
  }
  std::string_view rest = sql;
  auto first = prepare_next(rest);
  if (!first) return;
  {
    // The inner block ends the reset before the next statement is prepared and before this one is
    // moved into the cache.
    ResetAfterRun reset(*first);
    run(*first);
  }
  auto next = prepare_next(rest);
  if (!next) {
    // Reached only when the run did not throw. The key is the whole text, so "SELECT 1; -- note"
    // is kept too, but under a different key than "SELECT 1".
    statements_->keep(sql, std::move(*first));
    return;
  }
  first.reset();
  do {
    ResetAfterRun reset(*next);
    run(*next);
  } while ((next = prepare_next(rest)));
}

}  // namespace brenvale::sql
