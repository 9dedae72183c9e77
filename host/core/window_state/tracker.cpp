/*
 * Keeps a table of window states by label, turns a saved state into a restore plan, and folds
 * later window events back into the table. Creation either records an unknown window or plans from
 * its entry; moves and resizes then update the entry, and closing or exiting refreshes it from a
 * snapshot. The table and the set of zoomed labels are shared under table_mutex_, while
 * restore_mutex_ only tells events caused by a restore from the user's own.
 */
#include "core/window_state/tracker.h"

namespace brenvale::window_state {

namespace {

// The far edges are exclusive: a monitor at 0 with width 1920 covers 0 to 1919. The sums are made
// in 64 bits, so a monitor near the end of the 32-bit range can't overflow.
bool on_monitor(std::int64_t px, std::int64_t py, const Rect& m) {
  return px >= m.x && px < std::int64_t{m.x} + m.width && py >= m.y &&
         py < std::int64_t{m.y} + m.height;
}

}  // namespace

bool has_corner_on_a_monitor(std::int32_t x, std::int32_t y, std::uint32_t width,
                             std::uint32_t height, const std::vector<Rect>& monitors) {
  const std::int64_t left = x, top = y;
  const std::int64_t right = left + width, bottom = top + height;
  const std::pair<std::int64_t, std::int64_t> corners[] = {
      {left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (const auto& m : monitors) {
    for (auto [px, py] : corners) {
      if (on_monitor(px, py, m)) return true;
    }
  }
  return false;
}

Tracker::Tracker(StateTable loaded) : table_(std::move(loaded)) {}

void Tracker::load(StateTable loaded) {
  std::lock_guard lock(table_mutex_);
  table_ = std::move(loaded);
}

// Finds or adds the entry. The caller must already hold table_mutex_.
WindowState& Tracker::entry(std::string_view label) {
  auto it = table_.find(label);
  if (it == table_.end()) it = table_.emplace(std::string(label), WindowState{}).first;
  return it->second;
}

RestorePlan Tracker::window_created(std::string_view label, const Snapshot& current,
                                    const std::vector<Rect>& monitors) {
  std::lock_guard lock(table_mutex_);
  auto it = table_.find(label);
  if (it == table_.end() || is_unset(it->second)) {
    WindowState& s = entry(label);
    s.width = current.width;
    s.height = current.height;
    // Both positions start out equal, so prev_x and prev_y hold a real place even before the first
    // move.
    s.x = s.prev_x = current.x;
    s.y = s.prev_y = current.y;
    s.maximized = current.maximized;
    s.visible = current.visible;
    s.decorated = current.decorated;
    s.fullscreen = current.fullscreen;
    return RestorePlan{.decorated = current.decorated, .show_and_focus = true};
  }
  const WindowState& s = it->second;
  RestorePlan plan;
  plan.decorated = s.decorated;
  // A maximised or full-screen window's x/y are where that put it;
  // prev_x/prev_y are where the user had it.
  const bool zoomed = s.maximized || s.fullscreen;
  // Marked before the plan is applied, so later zoomed moves don't overwrite the previous position
  // that was just restored.
  if (zoomed) zoomed_.insert(std::string(label));
  const std::int32_t x = zoomed ? s.prev_x : s.x;
  const std::int32_t y = zoomed ? s.prev_y : s.y;
  if (has_corner_on_a_monitor(x, y, s.width, s.height, monitors)) plan.position = {x, y};
  if (s.width > 0 && s.height > 0) plan.size = {s.width, s.height};
  plan.maximize = s.maximized;
  plan.fullscreen = s.fullscreen;
  plan.show_and_focus = s.visible;
  return plan;
}

std::unique_lock<std::mutex> Tracker::restoring() { return std::unique_lock(restore_mutex_); }

void Tracker::moved(std::string_view label, std::int32_t x, std::int32_t y, bool minimized,
                    bool zoomed) {
  // The lock is only tried, so an event arriving during a restore is dropped instead of waiting
  // and being recorded afterwards.
  std::unique_lock restore(restore_mutex_, std::try_to_lock);
  if (!restore.owns_lock() || minimized) return;
  std::lock_guard lock(table_mutex_);
  WindowState& s = entry(label);
  // Maximising moves a window several times on its way to the corner; only
  // the first of those moves keeps where it was.
  const auto was_zoomed = zoomed_.find(label);
  // From (100, 50), zoomed moves to (-1, -1) and (0, 0) leave the previous position at (100, 50).
  // An ordinary move always updates it.
  if (!zoomed || was_zoomed == zoomed_.end()) {
    s.prev_x = s.x;
    s.prev_y = s.y;
  }
  // The mark changes only after the test above, which needs to know the state before this move.
  if (zoomed && was_zoomed == zoomed_.end()) zoomed_.insert(std::string(label));
  if (!zoomed && was_zoomed != zoomed_.end()) zoomed_.erase(was_zoomed);
  s.x = x;
  s.y = y;
}

void Tracker::resized(std::string_view label, std::uint32_t width, std::uint32_t height,
                      bool minimized, bool maximized) {
  std::unique_lock restore(restore_mutex_, std::try_to_lock);
  if (!restore.owns_lock() || minimized || maximized) return;
  std::lock_guard lock(table_mutex_);
  WindowState& s = entry(label);
  s.width = width;
  s.height = height;
}

// Called with table_mutex_ held; it must not lock again, as the mutex isn't recursive. It never
// touches prev_x or prev_y.
void Tracker::refresh(std::string_view label, const Snapshot& window) {
  WindowState& s = entry(label);
  s.maximized = window.maximized;
  s.fullscreen = window.fullscreen;
  s.decorated = window.decorated;
  s.visible = window.visible;
  // A full-screen size is the screen's, not the user's.
  if (window.maximized || window.minimized || window.fullscreen) return;
  if (window.width > 0 && window.height > 0) {
    s.width = window.width;
    s.height = window.height;
  }
  s.x = window.x;
  s.y = window.y;
}

void Tracker::close_requested(std::string_view label, const Snapshot& window) {
  std::lock_guard lock(table_mutex_);
  refresh(label, window);
}

StateTable Tracker::at_exit(const std::map<std::string, Snapshot, std::less<>>& open_windows) {
  std::lock_guard lock(table_mutex_);
  for (const auto& [label, window] : open_windows) refresh(label, window);
  return table_;
}

StateTable Tracker::table() const {
  std::lock_guard lock(table_mutex_);
  return table_;
}

}  // namespace brenvale::window_state
