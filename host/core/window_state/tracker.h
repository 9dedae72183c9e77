// The window-state service's decisions, free of any windowing toolkit: the
// platform layer feeds it the window's events and applies what it returns.
//
// The table is read once at set-up, changed on every move and resize,
// refreshed when a window is asked to close and written out at exit.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/window_state/window_state.h"

namespace brenvale::window_state {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What the window reports about itself when asked.
struct Snapshot {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool decorated = true;
  bool visible = true;
};

// What to apply to a new window, in this order: decorations, position
// (when present), size (when present), maximise, full screen, then show and
// focus.
struct RestorePlan {
  bool decorated = true;
  std::optional<std::pair<std::int32_t, std::int32_t>> position;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  bool maximize = false;
  bool fullscreen = false;
  bool show_and_focus = true;

  bool operator==(const RestorePlan&) const = default;
};

// Whether any corner of the rectangle at (x, y) with the given size lies on
// one of the monitors.
bool has_corner_on_a_monitor(std::int32_t x, std::int32_t y, std::uint32_t width,
                             std::uint32_t height, const std::vector<Rect>& monitors);

class Tracker {
 public:
  explicit Tracker(StateTable loaded = {});

  // Replaces the table with what was read at set-up.
  void load(StateTable loaded);

  // Called when a window is created. With a saved state, returns the plan
  // to apply; without one, records the window as it is and returns a plan
  // that only shows and focuses it.
  RestorePlan window_created(std::string_view label, const Snapshot& current,
                             const std::vector<Rect>& monitors);

  // Held by the platform layer while it applies a plan: moves and resizes
  // that arrive meanwhile are the restore's own and are not recorded.
  [[nodiscard]] std::unique_lock<std::mutex> restoring();

  // `zoomed`: maximised or full screen. The moves that maximising or going
  // full screen makes keep, in prev_x and prev_y, the position from before.
  void moved(std::string_view label, std::int32_t x, std::int32_t y, bool minimized,
             bool zoomed = false);
  void resized(std::string_view label, std::uint32_t width, std::uint32_t height, bool minimized,
               bool maximized);
  void close_requested(std::string_view label, const Snapshot& window);

  // Refreshes the entries of the windows still open and returns the whole
  // table, closed windows' entries included, ready to be written.
  StateTable at_exit(const std::map<std::string, Snapshot, std::less<>>& open_windows);

  StateTable table() const;

 private:
  WindowState& entry(std::string_view label);
  void refresh(std::string_view label, const Snapshot& window);

  mutable std::mutex table_mutex_;
  std::mutex restore_mutex_;
  StateTable table_;
  // Windows whose last recorded move was made maximised or full screen.
  std::set<std::string, std::less<>> zoomed_;
};

}  // namespace brenvale::window_state
