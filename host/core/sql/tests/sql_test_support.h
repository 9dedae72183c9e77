// Shared by the SQL tests: a fresh temporary directory per test and direct
// access to a database file, independent of the service under test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/sql/schema_migration.h"
#include "core/sql/sql_service.h"
#include "core/sql/sqlite.h"
#include "core/sql/values.h"
#include "tests/support/temp_dir.h"

namespace brenvale::sql_test {

inline constexpr const char* kUrl = "sqlite:brenvale.db";

using TempDir = brenvale::testing::TempDir;

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs statements on the file over a connection of its own (closed on return).
inline Json raw_select(const std::filesystem::path& file, const std::string& sql,
                       const Json& values = Json::array()) {
  auto connection = sql::Connection::open(file);
  Json rows = Json::array();
  std::string_view rest = sql;
  while (auto statement = connection.prepare_next(rest)) {
    sql::bind_values(*statement, values);
    while (statement->step()) rows.push_back(sql::decode_row(*statement));
  }
  return rows;
}

inline std::vector<SchemaMigration> first_migrations(std::size_t count) {
  auto all = application_migrations();
  all.resize(count);
  return all;
}

// Loads `url` with `migrations` registered under it and closes the service again.
inline void migrate(const std::filesystem::path& dir, std::vector<SchemaMigration> migrations,
                    const std::string& url = kUrl) {
  SqlService service(dir, {{url, std::move(migrations)}});
  service.load(url);
}

// The error text of a call that must fail.
template <typename F>
std::string failure_of(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  ADD_FAILURE() << "expected a failure";
  return {};
}

}  // namespace brenvale::sql_test
