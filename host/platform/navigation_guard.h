// Keeps every frame of the web view on the application's own origin, so that
// only the embedded page can reach the bridge. Requests for a new window that
// carry a web, mail or telephone link go to the system's opener instead.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace brenvale::platform {

using ExternalLinkHandler = std::function<void(const std::string& url)>;

// Connects the policy to the view for the view's lifetime.
void guard_navigation(WebKitWebView* view, ExternalLinkHandler open_external);

}  // namespace brenvale::platform
