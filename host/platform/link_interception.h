// The opener's link interception: a script added to every page load (all
// frames, at document start) that hands clicks on links meant for another
// window (target "_blank", or made with Control or Shift) to
// `opener.openUrl`, so that the default browser or mail program opens them
// instead of the web view.
#pragma once

#include <webkit2/webkit2.h>

namespace brenvale::platform {

void add_link_interception(WebKitUserContentManager* content_manager);

}  // namespace brenvale::platform
