# Tests of the real desktop binaries (Xvfb, WebKitWebDriver).
if(NOT TARGET brenvale-test)
  return()
endif()
find_program(NODE_EXECUTABLE node REQUIRED)

add_test(NAME desktop_smoke
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/platform/tests/desktop_smoke.mjs
          $<TARGET_FILE:brenvale-test> $<TARGET_FILE:brenvale>)
set_tests_properties(desktop_smoke PROPERTIES TIMEOUT 240 LABELS desktop)

# Without a display the application cannot be built: one line, status 101.
add_test(NAME desktop_start_without_display
  COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY HOME=\"$1\" \"$0\" 2>&1; echo \"exit status $?\""
          $<TARGET_FILE:brenvale> ${CMAKE_CURRENT_BINARY_DIR}/desktop-no-display-home)
set_tests_properties(desktop_start_without_display PROPERTIES
  PASS_REGULAR_EXPRESSION "^brenvale: an error occurred while running the application: cannot open the display\nexit status 101\n$"
  TIMEOUT 60 LABELS desktop)
