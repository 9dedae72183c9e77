// A schema migration as the SQL service applies it, and the application's own
// list of them (embedded from host/migrations at build time).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brenvale {

enum class MigrationKind {
  Up,    // applied when migrating forward
  Down,  // known, but skipped when migrating forward; the application has none
};

struct SchemaMigration {
  std::int64_t version = 0;
  std::string description;
  std::string sql;  // run as one script; checksummed byte for byte
  MigrationKind kind = MigrationKind::Up;
};

// Migrations per connection string: only a load of exactly that string applies them.
using MigrationRegistry = std::map<std::string, std::vector<SchemaMigration>, std::less<>>;

// Versions 1 to 8 in ascending order, each of kind up, with the embedded texts
// and the descriptions taken from their file names ("0003_add_skill_categories.sql").
std::vector<SchemaMigration> application_migrations();

}  // namespace brenvale
