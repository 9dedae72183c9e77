/*
 * Builds the GTK window and its web view from the settings, then turns the user's ways of closing
 * it into one quit request. The close button, Ctrl+W and the page's own close meet in
 * request_close, which runs the registered handlers once and then calls request_quit; nothing on
 * that path destroys the window, which goes only with this object. Full screen works as a loop: a
 * key press asks GTK for the change, and the state event that follows updates the flag read by the
 * next press.
 */
#include "platform/main_window.h"

#include "core/webview/app_url.h"
#include "platform/quit_request.h"

namespace brenvale::platform {

namespace {

// Returns an empty reference when a side is zero or the buffer is not exactly four bytes per
// pixel; a 32 by 32 icon must have 4096 bytes. The constructor then leaves the window's icon
// unset. The size check matters because the pixbuf reads the pixels by width, height and stride
// alone.
GObjectRef<GdkPixbuf> icon_pixbuf(const config::WindowIcon& icon) {
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != icon.width * icon.height * 4u) {
    return {};
  }
  // The pixels live in the executable for the life of the process.
  GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  // Rows are packed without padding, so the stride is width times 4. The pixbuf keeps its own
  // reference to the bytes, which lets the local one go on return.
  return GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
      static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
}

GObjectRef<WebKitSettings> web_view_settings(const config::WebViewSettings& settings,
                                             const WebViewOptions& options) {
  auto web = GObjectRef<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(web.get(), settings.javascript);
  webkit_settings_set_allow_file_access_from_file_urls(web.get(), FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(web.get(), FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(web.get(), FALSE);
  webkit_settings_set_enable_developer_extras(web.get(), options.developer_extras);
  webkit_settings_set_enable_back_forward_navigation_gestures(web.get(), FALSE);
  // Without a configured user agent, WebKit's default stays in force.
  if (settings.user_agent) webkit_settings_set_user_agent(web.get(), settings.user_agent->c_str());
  return web;
}

// Ctrl+Q goes straight to request_quit, so the close handlers that Ctrl+W runs are not called
// here. Returning TRUE marks the key as handled.
gboolean accel_quit(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer) {
  request_quit(QuitFrom::Window);
  return TRUE;
}

}  // namespace

MainWindow::MainWindow(const config::WindowSettings& settings, const config::WindowIcon& icon,
                       WebKitWebContext* context, const WebViewOptions& options)
    : label_(settings.label),
      page_(settings.page),
      content_manager_(
          GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // The title is the window's own: the page's document title never replaces it.
  gtk_window_set_title(window_, settings.title.c_str());
  gtk_window_set_default_size(window_, static_cast<int>(settings.inner_size.width),
                              static_cast<int>(settings.inner_size.height));
  // GTK reads only the hint fields named in the mask. With no maximum configured, the zeros in
  // max_width and max_height are therefore ignored rather than taken as a limit.
  GdkGeometry hints{};
  hints.min_width = static_cast<int>(settings.min_inner_size.width);
  hints.min_height = static_cast<int>(settings.min_inner_size.height);
  GdkWindowHints mask = GDK_HINT_MIN_SIZE;
  if (settings.max_inner_size) {
    hints.max_width = static_cast<int>(settings.max_inner_size->width);
    hints.max_height = static_cast<int>(settings.max_inner_size->height);
    mask = static_cast<GdkWindowHints>(mask | GDK_HINT_MAX_SIZE);
  }
  gtk_window_set_geometry_hints(window_, nullptr, &hints, mask);
  gtk_window_set_resizable(window_, settings.resizable);
  gtk_window_set_decorated(window_, settings.decorations);
  gtk_window_set_deletable(window_, settings.closable);
  gtk_window_set_keep_above(window_, settings.always_on_top);
  gtk_window_set_keep_below(window_, settings.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window_, settings.skip_taskbar);
  gtk_window_set_accept_focus(window_, settings.focusable);
  gtk_window_set_focus_on_map(window_, settings.focused);
  if (settings.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (settings.visible_on_all_workspaces) gtk_window_stick(window_);
  if (auto pixbuf = icon_pixbuf(icon)) gtk_window_set_icon(window_, pixbuf.get());

  auto web_settings = web_view_settings(settings.web_view, options);
  // The context, the content manager and the automation flag can be set only while the view is
  // being constructed, hence g_object_new with properties instead of setters afterwards. It is
  // also why the content manager is created in the initializer list, before this point.
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content_manager_.get(),
      "settings", web_settings.get(), "is-controlled-by-automation",
      options.controlled_by_automation ? TRUE : FALSE, nullptr));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(&MainWindow::on_delete_event), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&MainWindow::on_window_state_event),
                   this);
  g_signal_connect(web_view_, "close", G_CALLBACK(&MainWindow::on_web_view_close), this);
  install_accelerators();
  // The window is not shown yet; GTK remembers both requests and applies them when it is mapped.
  // fullscreen_ is left alone here, since the state event sets it.
  if (settings.maximized) gtk_window_maximize(window_);
  if (settings.fullscreen) gtk_window_fullscreen(window_);
}

// The handlers carry a raw pointer to this object, so they are disconnected before the destroy
// call, which can itself emit signals. The view comes first because destroying the window takes
// the view with it.
MainWindow::~MainWindow() {
  g_signal_handlers_disconnect_by_data(web_view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::install_accelerators() {
  // The standard entries of an application menu, as keys: Quit, Close Window
  // and Full Screen. Editing keys (copy, paste, undo, select all) are the web
  // view's own.
  accelerators_ = GObjectRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window_, accelerators_.get());
  gtk_accel_group_connect(accelerators_.get(), GDK_KEY_q, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE,
                          g_cclosure_new(G_CALLBACK(accel_quit), nullptr, nullptr));
  gtk_accel_group_connect(
      accelerators_.get(), GDK_KEY_w, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE,
      g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType,
                                    gpointer self) -> gboolean {
                       static_cast<MainWindow*>(self)->request_close(QuitFrom::Window);
                       return TRUE;
                     }),
                     this, nullptr));
  // A modifier mask of zero binds F11 pressed on its own.
  gtk_accel_group_connect(
      accelerators_.get(), GDK_KEY_F11, static_cast<GdkModifierType>(0), GTK_ACCEL_VISIBLE,
      g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType,
                                    gpointer self) -> gboolean {
                       static_cast<MainWindow*>(self)->toggle_fullscreen();
                       return TRUE;
                     }),
                     this, nullptr));
}

void MainWindow::on_close_requested(std::function<void()> handler) {
  close_handlers_.push_back(std::move(handler));
}

// "index.html" stands for the start URL itself. Another page name, such as "about.html", is
// appended to that URL as it is, with no separator added.
void MainWindow::load_page() {
  std::string uri(kAppStartUrl);
  if (page_ != "index.html") uri += page_;
  webkit_web_view_load_uri(web_view_, uri.c_str());
}

void MainWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
}

// The flag is set before the handlers run, so a close request arriving from inside one of them, or
// at a later time, returns at once. It is never reset, which makes closing a one-way step.
// Handlers run in the order they were registered, and none may register another while running, as
// that could invalidate the loop over the vector.
void MainWindow::request_close(QuitFrom from) {
  if (closing_) return;
  closing_ = true;
  for (auto& handler : close_handlers_) handler();
  request_quit(from);
}

// The flag is not flipped here, because the window manager decides whether and when the change
// happens.
void MainWindow::toggle_fullscreen() {
  if (fullscreen_) {
    gtk_window_unfullscreen(window_);
  } else {
    gtk_window_fullscreen(window_);
  }
}

gboolean MainWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<MainWindow*>(self)->request_close(QuitFrom::Window);
  return TRUE;  // the window goes when the application has finished its exit steps
}

// Also catches full screen changes made outside toggle_fullscreen, such as from the window
// manager, so the next F11 goes the right way. FALSE lets other handlers see the event.
gboolean MainWindow::on_window_state_event(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<MainWindow*>(self)->fullscreen_ =
      (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

// The page's window.close(), or an automation session that ends.
void MainWindow::on_web_view_close(WebKitWebView*, gpointer self) {
  static_cast<MainWindow*>(self)->request_close(QuitFrom::Elsewhere);
}

}  // namespace brenvale::platform
