#include "core/webview/app_url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace brenvale {

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool is_app_url(std::string_view url) {
  constexpr std::string_view kOrigin = "app://localhost";
  if (!starts_with_nocase(url, kOrigin)) return false;
  std::string_view rest = url.substr(kOrigin.size());
  // The origin must end here: no port, no longer host name, no user part.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool is_external_link(std::string_view url) {
  constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "mailto:", "tel:"};
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [&](std::string_view s) { return starts_with_nocase(url, s); });
}

NavigationVerdict decide_navigation(std::string_view url, bool new_window) {
  if (new_window) {
    // The application has one window; links meant for a new one go to the
    // system's browser or mail program when they are of those kinds.
    return is_external_link(url) ? NavigationVerdict::OpenExternally : NavigationVerdict::Refuse;
  }
  if (is_app_url(url)) return NavigationVerdict::Allow;
  // An empty frame inherits the page's origin (libraries render into one).
  if (url == "about:blank") return NavigationVerdict::Allow;
  // The page's own blob addresses (downloads of exports) keep its origin.
  if (starts_with_nocase(url, "blob:") && is_app_url(url.substr(5))) {
    return NavigationVerdict::Allow;
  }
  return NavigationVerdict::Refuse;
}

}  // namespace brenvale
