/*
 * Turns the embedded migration files into SchemaMigration values, taking version and description
 * from each file name and the script from its unchanged text.
 */
#include "core/sql/schema_migration.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "core/sql/embedded_migrations.h"

namespace brenvale {

namespace {

// "0003_add_skill_categories.sql" -> {3, "add_skill_categories"}. A malformed
// name is a build mistake, not a run-time condition.
SchemaMigration from_file(const sql::EmbeddedMigrationFile& file) {
  std::string_view name = file.file_name;
  constexpr std::string_view kSuffix = ".sql";
  const auto underscore = name.find('_');
  // The suffix is tested before its length is subtracted, so the subtraction cannot wrap around.
  // The last test refuses an empty description, as in "0003_.sql".
  if (underscore == std::string_view::npos || underscore == 0 || !name.ends_with(kSuffix) ||
      underscore + 1 >= name.size() - kSuffix.size()) {
    throw std::logic_error("malformed migration file name: " + std::string(name));
  }
  SchemaMigration m;
  const auto digits = name.substr(0, underscore);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), m.version);
  // Parsing must use up every character before the underscore: "0003" gives 3, while "12a" stops
  // at the "a" and is refused.
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    throw std::logic_error("malformed migration version: " + std::string(name));
  }
  m.description =
      std::string(name.substr(underscore + 1, name.size() - kSuffix.size() - underscore - 1));
  m.sql = std::string(file.text);
  m.kind = MigrationKind::Up;
  return m;
}

}  // namespace

std::vector<SchemaMigration> application_migrations() {
  std::vector<SchemaMigration> list;
  for (const auto& file : sql::embedded_migration_files()) list.push_back(from_file(file));
  return list;
}

}  // namespace brenvale
