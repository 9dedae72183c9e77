// The parts of the services that need the desktop: the launcher, the file
// panels, and the hooks through which platform modules reach the window.
// Modules that add desktop behaviour (window state, GTK file panels, the
// opener's link interception, restart) plug in here.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "config/app_context.h"
#include "core/app_dirs.h"
#include "core/services.h"
#include "platform/main_window.h"
#include "platform/window_slot.h"

namespace brenvale::platform {

struct StartOptions {
  bool automation = false;  // test build: driven by WebKitWebDriver
  bool test_build = false;  // file panels answered from a scripted queue
};

struct PlatformServices {
  std::shared_ptr<WindowSlot> window = std::make_shared<WindowSlot>();
  ServiceParts parts;
  // Run once the window and its web view exist, before the window is shown
  // (restore a saved state, add user scripts, connect window events).
  std::vector<std::function<void(MainWindow&)>> on_window_created;
  // Run when the event loop has ended, while the window still exists and
  // before the services hear the exit notice.
  std::vector<std::function<void(MainWindow&)>> on_exit;
  // Run last, when the services have heard the exit notice (the relaunch).
  std::vector<std::function<void()>> after_exit;
  // The status the application ends with (the code `process.exit` was given).
  std::function<int()> exit_status = [] { return 0; };
};

// `context` lives for the whole run.
PlatformServices make_platform_services(const AppDirs& dirs, const config::AppContext& context,
                                        const StartOptions& options);

}  // namespace brenvale::platform
