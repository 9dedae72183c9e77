// Feeds the window-state service from the GTK window: restores the saved
// state when the window is created, records moves and resizes, refreshes on
// a close request and reports the window at exit.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "core/window_state/window_state_service.h"

namespace brenvale::platform {

class MainWindow;

// Sizes in physical pixels, as the file keeps them.
window_state::Snapshot window_snapshot(GtkWindow* window);
std::vector<window_state::Rect> monitor_geometries(GtkWindow* window);

class WindowStateWiring {
 public:
  explicit WindowStateWiring(std::shared_ptr<window_state::WindowStateStore> store);
  ~WindowStateWiring();
  WindowStateWiring(const WindowStateWiring&) = delete;
  WindowStateWiring& operator=(const WindowStateWiring&) = delete;

  // Before the window is shown.
  void window_created(MainWindow& window);
  // When the event loop has ended, while the window still exists.
  void at_exit(MainWindow& window);

 private:
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static gboolean record_now(gpointer self);
  void schedule_record();

  std::shared_ptr<window_state::WindowStateStore> store_;
  GtkWindow* window_ = nullptr;
  std::string label_;
  guint pending_ = 0;
  std::vector<gulong> handlers_;
  window_state::Snapshot last_{};
};

}  // namespace brenvale::platform
