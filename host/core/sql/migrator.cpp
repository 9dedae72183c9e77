/*
 * Applies the missing up migrations to one database and records each in `_migrations`.
 * run_migrations sorts them by version, creates the bookkeeping table if needed, and holds the
 * recorded checksums against those of the given texts before it hands the unrecorded ones to
 * apply. There the script and its record share one transaction, so either both are kept or neither
 * is. Because the first comparison runs without the write lock, apply looks the version up again
 * once it holds that lock.
 */
#include "core/sql/migrator.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "core/sql/checksum.h"

namespace brenvale::sql {

namespace {

// The primary key allows one row per version, and `execution_time` is in nanoseconds, or -1 until
// apply has filled it in.
constexpr std::string_view kCreateBookkeeping = R"(CREATE TABLE IF NOT EXISTS _migrations (
    version BIGINT PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    success BOOLEAN NOT NULL,
    checksum BLOB NOT NULL,
    execution_time BIGINT NOT NULL
))";

using Checksum = std::vector<unsigned char>;

// Turns a missing statement into an SqlError, so that callers can bind and step without testing an
// optional.
Statement prepare(Connection& connection, std::string_view sql) {
  auto statement = connection.prepare_next(sql);
  if (!statement) throw SqlError("empty statement");
  return std::move(*statement);
}

std::map<std::int64_t, Checksum> applied_versions(Connection& connection) {
  {
    // A row marked unsuccessful stops the run before anything else is compared. apply writes only
    // TRUE, in the same transaction as the script, so its own failures leave no such row.
    auto dirty = prepare(connection,
                         "SELECT version FROM _migrations WHERE success = false "
                         "ORDER BY version LIMIT 1");
    if (dirty.step()) {
      const auto version = sqlite3_column_int64(dirty.get(), 0);
      throw SqlError("migration " + std::to_string(version) +
                     " was partially applied; fix the database, then remove its row from the "
                     "`_migrations` table");
    }
  }
  std::map<std::int64_t, Checksum> applied;
  auto rows = prepare(connection, "SELECT version, checksum FROM _migrations ORDER BY version");
  while (rows.step()) {
    // The pointer belongs to SQLite and holds only until the next step, so the bytes are copied.
    // SQLite gives null for an empty blob, which becomes an empty checksum.
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(rows.get(), 1));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 1));
    applied.emplace(sqlite3_column_int64(rows.get(), 0),
                    data == nullptr ? Checksum() : Checksum(data, data + size));
  }
  return applied;
}

void rollback(Connection& connection) {
  // Some errors end the transaction by themselves.
  if (!connection.in_transaction()) return;
  try {
    connection.run_script("ROLLBACK");
  } catch (const SqlError&) {
    // The original failure is what the caller needs to see.
  }
}

// The checksum recorded for the version, read inside the caller's transaction.
std::optional<Checksum> recorded_checksum(Connection& connection, std::int64_t version) {
  auto row = prepare(connection, "SELECT checksum FROM _migrations WHERE version = ?1");
  sqlite3_bind_int64(row.get(), 1, version);
  // No row means not applied; a row with an empty blob still counts as recorded, and apply then
  // compares it.
  if (!row.step()) return std::nullopt;
  const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(row.get(), 0));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row.get(), 0));
  return data == nullptr ? Checksum() : Checksum(data, data + size);
}

void apply(Connection& connection, const SchemaMigration& migration, const Checksum& checksum) {
  const auto started = std::chrono::steady_clock::now();
  // Declared outside the try block so that the comparison below runs after the transaction has
  // ended, and its error is not wrapped as a failure of executing the migration.
  std::optional<Checksum> recorded;
  try {
    // IMMEDIATE: take the write lock up front, so that another process
    // migrating the same file makes this one wait rather than fail half-way.
    connection.run_script("BEGIN IMMEDIATE");
    // Another process may have applied it while this one waited for the
    // lock (two starts at once on a new installation).
    recorded = recorded_checksum(connection, migration.version);
    if (recorded) {
      // Nothing was written here; this ends the transaction and releases the write lock.
      connection.run_script("COMMIT");
    } else {
      // The script runs inside the transaction opened above, so it must not hold a BEGIN or COMMIT
      // of its own: SQLite refuses a nested BEGIN, and a COMMIT would separate the script from its
      // record.
      connection.run_script(migration.sql);
      auto record = prepare(connection,
                            "INSERT INTO _migrations (version, description, success, checksum, "
                            "execution_time) VALUES (?1, ?2, TRUE, ?3, -1)");
      sqlite3_bind_int64(record.get(), 1, migration.version);
      sqlite3_bind_text64(record.get(), 2, migration.description.data(),
                          migration.description.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      sqlite3_bind_blob64(record.get(), 3, checksum.data(), checksum.size(), SQLITE_TRANSIENT);
      record.step();
      connection.run_script("COMMIT");
    }
  } catch (const SqlError& e) {
    rollback(connection);
    throw SqlError("while executing migration " + std::to_string(migration.version) + ": " +
                   e.what());
  }
  if (recorded) {
    // The other process may carry a different text for the same version, so finding a record is
    // not enough.
    if (*recorded != checksum) {
      throw SqlError("migration " + std::to_string(migration.version) +
                     " was previously applied but has been modified");
    }
    return;
  }
  // Counted from before BEGIN IMMEDIATE, so any wait for the write lock is included.
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  // Runs after the commit, in a transaction of its own: if it fails, the error reaches the caller,
  // but the migration stays applied with -1 as its time.
  auto timing =
      prepare(connection, "UPDATE _migrations SET execution_time = ?1 WHERE version = ?2");
  sqlite3_bind_int64(timing.get(), 1, static_cast<sqlite3_int64>(elapsed));
  sqlite3_bind_int64(timing.get(), 2, migration.version);
  timing.step();
}

}  // namespace

void run_migrations(Connection& connection, std::span<const SchemaMigration> migrations) {
  // Holds pointers into the caller's span, which must stay unchanged until this function returns.
  std::vector<const SchemaMigration*> forward;
  for (const auto& m : migrations) {
    if (m.kind == MigrationKind::Up) forward.push_back(&m);
  }
  // Equal versions keep their given order. If both are pending, the first is applied, and apply
  // then finds its record for the second: the same text passes, a different one is refused.
  std::stable_sort(forward.begin(), forward.end(),
                   [](const auto* a, const auto* b) { return a->version < b->version; });

  connection.run_script(kCreateBookkeeping);
  const auto applied = applied_versions(connection);

  // Guards against a database from a newer program: with versions 1 to 8 given and 9 recorded, the
  // run stops here. A down migration does not make a version known.
  for (const auto& [version, _] : applied) {
    const bool known = std::any_of(forward.begin(), forward.end(),
                                   [&](const auto* m) { return m->version == version; });
    if (!known) {
      throw SqlError("migration " + std::to_string(version) +
                     " was previously applied but is missing in the resolved migrations");
    }
  }

  // Every check comes before the first change, so that a refusal leaves the
  // database exactly as it was.
  std::vector<std::pair<const SchemaMigration*, Checksum>> pending;
  for (const auto* m : forward) {
    auto checksum = sha384(m->sql);
    const auto it = applied.find(m->version);
    // Gaps are filled too: with 1 and 3 recorded and 1 to 3 given, 2 is still applied.
    if (it == applied.end()) {
      pending.emplace_back(m, std::move(checksum));
    } else if (it->second != checksum) {
      throw SqlError("migration " + std::to_string(m->version) +
                     " was previously applied but has been modified");
    }
  }

  // Each one commits by itself, so when 5 fails, 4 stays and the next run starts again at 5.
  for (const auto& [m, checksum] : pending) apply(connection, *m, checksum);
}

}  // namespace brenvale::sql
