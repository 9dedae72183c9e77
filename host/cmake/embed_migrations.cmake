# Writes OUTPUT: a C++ source holding every file of INPUTS ("|"-separated, in
# version order) as an exact byte array with its file name. Run with cmake -P.
string(REPLACE "|" ";" inputs "${INPUTS}")

set(arrays "")
set(entries "")
set(index 0)
foreach(input IN LISTS inputs)
  get_filename_component(name "${input}" NAME)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Every byte as a character literal: no escaping rules, no terminator needed.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kText${index}[] = {${bytes}'\\0'};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(kText${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "// Generated from host/migrations by embed_migrations.cmake. Do not edit.
#include \"core/sql/embedded_migrations.h\"

namespace brenvale::sql {
namespace {

${arrays}
constexpr EmbeddedMigrationFile kFiles[] = {
${entries}};

}  // namespace

std::span<const EmbeddedMigrationFile> embedded_migration_files() { return kFiles; }

}  // namespace brenvale::sql
")
