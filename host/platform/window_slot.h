// Where platform services find the application's window once it exists
// (parent of file panels, target of window-state restore). Services are set
// up before the window is created, so they are handed the slot, not the
// window. Main thread only.
#pragma once

#include <gtk/gtk.h>

namespace brenvale::platform {

class WindowSlot {
 public:
  GtkWindow* get() const { return window_; }
  void set(GtkWindow* window) { window_ = window; }

 private:
  GtkWindow* window_ = nullptr;  // not owned: the shell's MainWindow owns it
};

}  // namespace brenvale::platform
