// The migration files exactly as they stand in host/migrations, compiled in by
// cmake/embed_migrations.cmake.
#pragma once

#include <span>
#include <string_view>

namespace brenvale::sql {

struct EmbeddedMigrationFile {
  std::string_view file_name;  // "0001_create_initial_schema.sql"
  std::string_view text;       // the file's bytes, unchanged
};

// In version order.
std::span<const EmbeddedMigrationFile> embedded_migration_files();

}  // namespace brenvale::sql
