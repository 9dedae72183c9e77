#include "core/sql/integrity.h"

#include <system_error>

namespace brenvale::sql {

std::optional<std::string> quick_check_finding(Connection& connection) {
  std::string_view sql = "PRAGMA quick_check(1)";
  auto statement = connection.prepare_next(sql);
  if (!statement || !statement->step()) return "the check answered nothing";
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement->get(), 0));
  const std::string finding = text == nullptr ? std::string() : std::string(text);
  if (finding == "ok") return std::nullopt;
  return finding;
}

bool passes_quick_check(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0) {
    return false;
  }
  // A copy taken after a crash holds its latest commits in its log, and is
  // checked with them; without a log the file alone is the database, read
  // without SQLite making companions for it.
  const auto log = std::filesystem::path(file.string() + "-wal");
  const auto index = std::filesystem::path(file.string() + "-shm");
  const bool has_log = std::filesystem::exists(log, ec);
  const bool had_index = std::filesystem::exists(index, ec);
  bool passes = false;
  try {
    auto connection = Connection::open_read_only(file, !has_log);
    passes = !quick_check_finding(connection).has_value();
  } catch (const SqlError&) {
    passes = false;
  }
  // The index of the log that SQLite made to read it: the copy is left as it was.
  if (has_log && !had_index) std::filesystem::remove(index, ec);
  return passes;
}

}  // namespace brenvale::sql
