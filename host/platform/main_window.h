// The application's one window: a GTK window built from its settings with a
// web view on the embedded page, the standard keyboard accelerators and no
// menu bar of its own.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "config/window_icon.h"
#include "config/window_settings.h"
#include "platform/glib_handles.h"
#include "platform/quit_request.h"

namespace brenvale::platform {

struct WebViewOptions {
  bool controlled_by_automation = false;  // test build under WebKitWebDriver
  bool developer_extras = false;          // never in the shipped build
};

class MainWindow {
 public:
  MainWindow(const config::WindowSettings& settings, const config::WindowIcon& icon,
             WebKitWebContext* context, const WebViewOptions& options);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  GtkWindow* window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }
  WebKitUserContentManager* content_manager() const { return content_manager_.get(); }
  const std::string& label() const { return label_; }

  // Called when the user asks to close the window (close button, Ctrl+W, the
  // page's window.close()), before the application quits. The window stays
  // alive until the application has run its exit steps.
  void on_close_requested(std::function<void()> handler);

  // Loads the configured page of the embedded files.
  void load_page();
  void show();
  void request_close(QuitFrom from);
  void toggle_fullscreen();

 private:
  static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_window_state_event(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_web_view_close(WebKitWebView*, gpointer self);
  void install_accelerators();

  std::string label_;
  std::string page_;
  GtkWindow* window_ = nullptr;        // owned by GTK's toplevel list; destroyed in the destructor
  WebKitWebView* web_view_ = nullptr;  // owned by the window
  GObjectRef<WebKitUserContentManager> content_manager_;
  GObjectRef<GtkAccelGroup> accelerators_;
  std::vector<std::function<void()>> close_handlers_;
  bool fullscreen_ = false;
  bool closing_ = false;
};

}  // namespace brenvale::platform
