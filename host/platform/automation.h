// Lets WebKitWebDriver drive the window (test build only): the context
// accepts automation, and a new session is handed the one web view, which
// was built as controlled by automation.
#pragma once

#include <webkit2/webkit2.h>

#include "config/app_context.h"
#include "platform/main_window.h"

namespace brenvale::platform {

// `window` must outlive the context's sessions (it lives until exit).
void allow_automation(WebKitWebContext* context, MainWindow& window,
                      const config::PackageInfo& package);

}  // namespace brenvale::platform
