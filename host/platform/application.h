// Start-up of the desktop application: services, context, window, event loop.
#pragma once

#include "platform/platform_services.h"

namespace brenvale::platform {

// Returns the exit status when the event loop has ended; fatal start-up
// failures end the process with status 101.
int run_application(const StartOptions& options);

}  // namespace brenvale::platform
