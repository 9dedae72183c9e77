// The desktop's own parts of the services: file panels (scripted in the
// test build), the update service with its progress channel to the page,
// restart, window state, and the opener's link interception. Plugged into
// the shell's platform services.
#pragma once

#include <memory>

#include "config/app_context.h"
#include "platform/platform_services.h"

namespace brenvale::platform {

// Fills in the parts and hooks; `test_build` selects the scripted panels.
// Returns what must run after every exit step (the relaunch).
std::function<void()> add_native_services(PlatformServices& services, const AppDirs& dirs,
                                          const config::AppContext& context, bool test_build);

}  // namespace brenvale::platform
