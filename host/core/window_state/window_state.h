// The saved state of the application's windows, one entry per window label,
// and the window-state file that carries it from one run to the next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace brenvale::window_state {

inline constexpr std::string_view kFileName = ".window-state.json";

// Sizes are of the content area, positions of the outer top-left corner;
// both in physical pixels.
struct WindowState {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t prev_x = 0;
  std::int32_t prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  bool operator==(const WindowState&) const = default;
};

using StateTable = std::map<std::string, WindowState, std::less<>>;

// A state that was never filled in: all numbers 0 and the flags at their
// defaults. It counts as no saved state.
bool is_unset(const WindowState& state);

// The file's JSON text: one object per label, keys in the file's order,
// pretty-printed with two spaces.
std::string to_json_text(const StateTable& table);

// Reads the file's text. Anything that is not a well-formed table gives an
// empty one: a damaged file must never stop start-up. Entries with a
// missing or mistyped member are dropped on their own.
StateTable from_json_text(std::string_view text);

// Reads `<config_dir>/.window-state.json`; a missing or unreadable file
// gives an empty table.
StateTable read_file(const std::filesystem::path& config_dir);

// Creates config_dir with its parents and replaces the file with the table.
// The new text goes to a temporary file first and is renamed over the old
// one, so an interrupted write never leaves a half-written file. Returns
// false on failure (the caller ignores it).
bool write_file(const std::filesystem::path& config_dir, const StateTable& table);

}  // namespace brenvale::window_state
