# Schema migrations: the SQL files are embedded byte for byte into a generated
# source of brenvale_core, regenerated whenever one of them changes. Their
# checksums are taken from exactly these bytes, so a file once released must
# never change; a schema change is a new file appended to this list.
set(BRENVALE_MIGRATION_FILES
  0001_create_initial_schema.sql
  0002_seed_allocation_categories.sql
  0003_add_skill_categories.sql
  0004_add_auto_fill.sql
  0005_add_time_off.sql
  0006_add_category_kind.sql
  0007_add_projects.sql
  0008_add_notes.sql)
list(TRANSFORM BRENVALE_MIGRATION_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/migrations/)

set(BRENVALE_MIGRATIONS_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_migrations.cpp)
set(BRENVALE_EMBED_MIGRATIONS_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_migrations.cmake)
# "|" instead of ";" so that the list survives the command line as one argument.
string(REPLACE ";" "|" BRENVALE_MIGRATION_INPUTS "${BRENVALE_MIGRATION_FILES}")

add_custom_command(
  OUTPUT ${BRENVALE_MIGRATIONS_CPP}
  COMMAND ${CMAKE_COMMAND} "-DINPUTS=${BRENVALE_MIGRATION_INPUTS}"
          "-DOUTPUT=${BRENVALE_MIGRATIONS_CPP}" -P ${BRENVALE_EMBED_MIGRATIONS_SCRIPT}
  DEPENDS ${BRENVALE_MIGRATION_FILES} ${BRENVALE_EMBED_MIGRATIONS_SCRIPT}
  COMMENT "Embedding schema migrations"
  VERBATIM)

target_sources(brenvale_core PRIVATE ${BRENVALE_MIGRATIONS_CPP})
