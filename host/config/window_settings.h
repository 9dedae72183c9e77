// The one window of the application, as it is created at start-up. A saved
// window state (the window-state service) is applied over these settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brenvale::config {

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

struct WebViewSettings {
  bool javascript = true;
  bool link_previews = true;
  bool private_browsing = false;
  bool zoom_hotkeys = false;
  bool browser_extensions = false;
  std::optional<std::string> user_agent;      // none: the platform's default
  std::optional<std::string> proxy_url;       // none: no proxy
  std::optional<std::string> data_directory;  // none: the default data directory
};

struct WindowSettings {
  std::string label = "main";
  std::string page = "index.html";  // of the embedded files
  std::string title = "Brenvale by Tarnwick Ltd";
  bool page_title_replaces_title = false;
  Size inner_size{1280, 800};  // logical pixels
  Size min_inner_size{900, 600};
  std::optional<Size> max_inner_size;  // none
  bool centered = false;               // the platform places the window
  bool create_at_start = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool shadow = true;
  bool visible = true;
  bool focused = true;
  bool focusable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  bool content_protected = false;
  bool transparent = false;
  std::optional<std::string> theme;             // none: follows the system
  std::optional<std::string> background_color;  // none: the platform's default
  bool drag_drop_handled_by_host = true;
  WebViewSettings web_view;
};

}  // namespace brenvale::config
