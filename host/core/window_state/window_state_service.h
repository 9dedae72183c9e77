// The window-state service: reads the file at set-up, holds the tracker the
// platform layer feeds with window events, and writes the file at exit.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/bridge/command.h"
#include "core/window_state/tracker.h"

namespace brenvale::window_state {

class WindowStateStore {
 public:
  // Without a configuration directory nothing is read or written.
  explicit WindowStateStore(std::optional<std::filesystem::path> config_dir);

  // Reads the file. The page has no operation of this service.
  void set_up();
  void register_commands(CommandRegistry&) { set_up(); }
  // Refreshes the windows reported open (see window_open_at_exit) and
  // replaces the file; a failure to write is ignored.
  void on_exit();

  Tracker& tracker() { return tracker_; }
  // The platform reports each window still open when the loop has ended.
  void window_open_at_exit(const std::string& label, const Snapshot& window);

 private:
  std::optional<std::filesystem::path> config_dir_;
  Tracker tracker_;
  std::mutex mutex_;
  std::map<std::string, Snapshot, std::less<>> open_at_exit_;
};

}  // namespace brenvale::window_state
