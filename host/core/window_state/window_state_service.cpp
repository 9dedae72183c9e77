/*
 * Loads the saved table into the tracker at set-up and has the tracker build the table written at
 * exit. Snapshots count only if they are reported before on_exit. It copies them under the mutex,
 * so the tracker and the file write run without holding it.
 */
#include "core/window_state/window_state_service.h"

namespace brenvale::window_state {

WindowStateStore::WindowStateStore(std::optional<std::filesystem::path> config_dir)
    : config_dir_(std::move(config_dir)) {}

void WindowStateStore::set_up() {
  if (config_dir_) tracker_.load(read_file(*config_dir_));
}

void WindowStateStore::window_open_at_exit(const std::string& label, const Snapshot& window) {
  std::lock_guard lock(mutex_);
  open_at_exit_[label] = window;
}

void WindowStateStore::on_exit() {
  std::map<std::string, Snapshot, std::less<>> open;
  {
    std::lock_guard lock(mutex_);
    open = open_at_exit_;
  }
  const StateTable table = tracker_.at_exit(open);
  if (config_dir_) write_file(*config_dir_, table);
}

}  // namespace brenvale::window_state
