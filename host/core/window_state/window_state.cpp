/*
 * Converts the table of window states to and from JSON text and moves that text between memory and
 * the configuration directory. Reading runs from read_file through from_json_text to parse_entry,
 * which checks each member with read_int or read_bool; writing runs through to_json_text to an
 * atomic replace. Unusable input is left out of the table without a report, while write_file tells
 * of failure by returning false. The member names in parse_entry and to_json_text must match, or
 * saved entries are dropped at the next read.
 */
#include "core/window_state/window_state.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/fs/atomic_write.h"
#include "core/fs/read_file.h"

namespace brenvale::window_state {

namespace {

using Json = nlohmann::ordered_json;

// Stores the member only if it is an integer that fits Int; on false, out keeps its old value. The
// parser keeps non-negative integers as unsigned and negative ones as signed, so the stored kind
// is asked before the range is checked. For a uint32_t both 4294967296 and -1 fail instead of
// wrapping, and 3.0 fails as a float.
template <typename Int>
bool read_int(const Json& object, const char* key, Int& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  if constexpr (std::is_unsigned_v<Int>) {
    if (it->is_number_unsigned()) {
      auto v = it->get<std::uint64_t>();
      if (v > std::numeric_limits<Int>::max()) return false;
      out = static_cast<Int>(v);
      return true;
    }
    auto v = it->get<std::int64_t>();
    if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
  } else {
    if (it->is_number_unsigned()) {
      auto v = it->get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
      out = static_cast<Int>(v);
      return true;
    }
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
  }
}

bool read_bool(const Json& object, const char* key, bool& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// The chain stops at the first bad member, so state may be half filled on false and the caller has
// to discard it. Members under other names are ignored.
bool parse_entry(const Json& value, WindowState& state) {
  if (!value.is_object()) return false;
  return read_int(value, "width", state.width) && read_int(value, "height", state.height) &&
         read_int(value, "x", state.x) && read_int(value, "y", state.y) &&
         read_int(value, "prev_x", state.prev_x) && read_int(value, "prev_y", state.prev_y) &&
         read_bool(value, "maximized", state.maximized) &&
         read_bool(value, "visible", state.visible) &&
         read_bool(value, "decorated", state.decorated) &&
         read_bool(value, "fullscreen", state.fullscreen);
}

}  // namespace

bool is_unset(const WindowState& state) { return state == WindowState{}; }

std::string to_json_text(const StateTable& table) {
  Json root = Json::object();
  for (const auto& [label, s] : table) {
    root[label] = Json{{"width", s.width},
                       {"height", s.height},
                       {"x", s.x},
                       {"y", s.y},
                       {"prev_x", s.prev_x},
                       {"prev_y", s.prev_y},
                       {"maximized", s.maximized},
                       {"visible", s.visible},
                       {"decorated", s.decorated},
                       {"fullscreen", s.fullscreen}};
  }
  return root.dump(2);
}

StateTable from_json_text(std::string_view text) {
  // With exceptions off, broken text gives a discarded value, which is not an object and so ends
  // in the empty table.
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  StateTable table;
  if (!root.is_object()) return table;
  for (const auto& [label, value] : root.items()) {
    WindowState state;
    if (parse_entry(value, state)) table.emplace(label, state);
  }
  return table;
}

StateTable read_file(const std::filesystem::path& config_dir) {
  auto text = read_whole_file(config_dir / kFileName);
  return text ? from_json_text(*text) : StateTable{};
}

bool write_file(const std::filesystem::path& config_dir, const StateTable& table) {
  std::error_code ec;
  // A directory that already exists leaves ec clear.
  std::filesystem::create_directories(config_dir, ec);
  if (ec) return false;
  // The helper's result converts to true on an error, hence the negation.
  return !write_file_atomically(config_dir / kFileName, to_json_text(table));
}

}  // namespace brenvale::window_state
