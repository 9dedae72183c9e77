// The web view's own origin and what its frames may navigate to. Only the
// embedded page may reach the command bridge, so no frame of the window may
// show anything that does not come from the application's own scheme.
#pragma once

#include <string_view>

namespace brenvale {

inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppStartUrl = "app://localhost/";

// Whether the address is on the application's own origin "app://localhost".
bool is_app_url(std::string_view url);

// Whether the address is one the opener may hand to the system (web, mail and
// telephone links).
bool is_external_link(std::string_view url);

enum class NavigationVerdict {
  Allow,           // the navigation goes ahead in the web view
  Refuse,          // ignored
  OpenExternally,  // ignored in the web view and handed to the opener
};

// The rule for every navigation of every frame. `new_window` is a request to
// open another window (target "_blank", window.open).
NavigationVerdict decide_navigation(std::string_view url, bool new_window);

}  // namespace brenvale
