# Files carried inside the executable: the page build output (Brotli, perfect
# hash) and the default window icon's pixels. Both are generated at build time
# by brenvale-embed; the page table is regenerated whenever a file of the page
# build output appears, disappears or changes.
pkg_check_modules(PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)

add_executable(brenvale-embed
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_files.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/embedded/perfect_hash.cpp)
target_include_directories(brenvale-embed PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brenvale-embed PRIVATE PkgConfig::BROTLI PkgConfig::PIXBUF)

file(GLOB_RECURSE BRENVALE_DIST_FILES CONFIGURE_DEPENDS ${BRENVALE_DIST_DIR}/*)
if(NOT BRENVALE_DIST_FILES)
  message(WARNING "No page build output in ${BRENVALE_DIST_DIR}: run `npm run build` first")
endif()

# The file list itself is a dependency, so that a removed file also rebuilds
# the table (file(CONFIGURE) rewrites it only when the list changes).
list(JOIN BRENVALE_DIST_FILES "\n" BRENVALE_DIST_LISTING)
set(BRENVALE_DIST_LIST ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_page_files.list)
file(CONFIGURE OUTPUT ${BRENVALE_DIST_LIST} CONTENT "${BRENVALE_DIST_LISTING}\n" @ONLY)

set(BRENVALE_EMBEDDED_PAGES ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_page_files.cpp)
add_custom_command(
  OUTPUT ${BRENVALE_EMBEDDED_PAGES}
  COMMAND brenvale-embed pages ${BRENVALE_DIST_DIR} ${BRENVALE_EMBEDDED_PAGES}
  DEPENDS brenvale-embed ${BRENVALE_DIST_LIST} ${BRENVALE_DIST_FILES}
  COMMENT "Embedding the page build output"
  VERBATIM)

set(BRENVALE_WINDOW_ICON_PNG ${CMAKE_SOURCE_DIR}/icons/32x32.png)
set(BRENVALE_WINDOW_ICON ${CMAKE_CURRENT_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${BRENVALE_WINDOW_ICON}
  COMMAND brenvale-embed icon ${BRENVALE_WINDOW_ICON_PNG} ${BRENVALE_WINDOW_ICON}
  DEPENDS brenvale-embed ${BRENVALE_WINDOW_ICON_PNG}
  COMMENT "Embedding the window icon"
  VERBATIM)

add_library(brenvale_embedded STATIC ${BRENVALE_EMBEDDED_PAGES} ${BRENVALE_WINDOW_ICON})
target_include_directories(brenvale_embedded PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brenvale_core PUBLIC brenvale_embedded)
# Lets the tests compare the built-in table with the folder it came from.
target_compile_definitions(brenvale_embedded INTERFACE BRENVALE_EMBEDDED_DIST_DIR="${BRENVALE_DIST_DIR}")
