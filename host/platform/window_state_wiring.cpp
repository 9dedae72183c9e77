#include "platform/window_state_wiring.h"

#include "platform/main_window.h"

namespace brenvale::platform {

using window_state::Rect;
using window_state::Snapshot;

Snapshot window_snapshot(GtkWindow* window) {
  Snapshot s;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  int x = 0, y = 0, width = 0, height = 0;
  // The frame's corner (with the default north-west gravity) and the
  // content size.
  gtk_window_get_position(window, &x, &y);
  gtk_window_get_size(window, &width, &height);
  s.x = x * scale;
  s.y = y * scale;
  s.width = static_cast<std::uint32_t>(std::max(width, 0) * scale);
  s.height = static_cast<std::uint32_t>(std::max(height, 0) * scale);
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  const GdkWindowState state = gdk != nullptr ? gdk_window_get_state(gdk) : GdkWindowState(0);
  s.maximized = gtk_window_is_maximized(window);
  s.minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  s.fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  s.decorated = gtk_window_get_decorated(window);
  s.visible = gtk_widget_get_visible(GTK_WIDGET(window));
  return s;
}

std::vector<Rect> monitor_geometries(GtkWindow* window) {
  std::vector<Rect> monitors;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  const int n = display != nullptr ? gdk_display_get_n_monitors(display) : 0;
  for (int i = 0; i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    monitors.push_back({g.x * scale, g.y * scale, g.width * scale, g.height * scale});
  }
  return monitors;
}

WindowStateWiring::WindowStateWiring(std::shared_ptr<window_state::WindowStateStore> store)
    : store_(std::move(store)) {}

WindowStateWiring::~WindowStateWiring() {
  if (pending_ != 0) g_source_remove(pending_);
  if (window_ != nullptr) {
    for (gulong id : handlers_) g_signal_handler_disconnect(window_, id);
  }
}

void WindowStateWiring::window_created(MainWindow& main) {
  window_ = main.window();
  label_ = main.label();
  GtkWindow* w = window_;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
  {
    auto restoring = store_->tracker().restoring();
    const auto plan =
        store_->tracker().window_created(label_, window_snapshot(w), monitor_geometries(w));
    gtk_window_set_decorated(w, plan.decorated);
    if (plan.position)
      gtk_window_move(w, plan.position->first / scale, plan.position->second / scale);
    if (plan.size) {
      const int width = static_cast<int>(plan.size->first) / scale;
      const int height = static_cast<int>(plan.size->second) / scale;
      gtk_window_set_default_size(w, width, height);
      gtk_window_resize(w, width, height);
    }
    if (plan.maximize) gtk_window_maximize(w);
    if (plan.fullscreen) gtk_window_fullscreen(w);
    // The window is shown and focused by its configuration in any case.
  }
  last_ = window_snapshot(w);

  handlers_.push_back(g_signal_connect(w, "configure-event", G_CALLBACK(on_configure), this));
  handlers_.push_back(g_signal_connect(w, "window-state-event", G_CALLBACK(on_state), this));
  main.on_close_requested([this] {
    if (window_ != nullptr) store_->tracker().close_requested(label_, window_snapshot(window_));
  });
}

gboolean WindowStateWiring::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<WindowStateWiring*>(self)->schedule_record();
  return FALSE;
}

gboolean WindowStateWiring::on_state(GtkWidget*, GdkEventWindowState*, gpointer self) {
  static_cast<WindowStateWiring*>(self)->schedule_record();
  return FALSE;
}

// The window's size and its maximised or full-screen state reach GTK as
// separate events; reading them together after the events at hand have
// been handled keeps a maximised size from being taken for a resize.
void WindowStateWiring::schedule_record() {
  if (pending_ == 0) pending_ = g_idle_add_full(G_PRIORITY_LOW, record_now, this, nullptr);
}

gboolean WindowStateWiring::record_now(gpointer data) {
  auto* self = static_cast<WindowStateWiring*>(data);
  self->pending_ = 0;
  if (self->window_ == nullptr) return G_SOURCE_REMOVE;
  const Snapshot now = window_snapshot(self->window_);
  auto& tracker = self->store_->tracker();
  if (now.x != self->last_.x || now.y != self->last_.y) {
    tracker.moved(self->label_, now.x, now.y, now.minimized, now.maximized || now.fullscreen);
  }
  if (now.width != self->last_.width || now.height != self->last_.height) {
    // Full-screen sizes are the screen's, not the user's.
    tracker.resized(self->label_, now.width, now.height, now.minimized,
                    now.maximized || now.fullscreen);
  }
  self->last_ = now;
  return G_SOURCE_REMOVE;
}

void WindowStateWiring::at_exit(MainWindow& main) {
  if (window_ == nullptr) return;
  // A quit can arrive before the window system's last move or resize has
  // been handled; take those in first so the saved state is the final one.
  // Only the window system's events: the rest of the loop has ended.
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  gdk_display_sync(display);
  for (int i = 0; i < 100; ++i) {
    GdkEvent* event = gdk_display_get_event(display);
    if (event == nullptr) break;
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  store_->window_open_at_exit(label_, window_snapshot(main.window()));
  // The window goes before this object does.
  for (gulong id : handlers_) g_signal_handler_disconnect(window_, id);
  handlers_.clear();
  if (pending_ != 0) g_source_remove(pending_);
  pending_ = 0;
  window_ = nullptr;
}

}  // namespace brenvale::platform
