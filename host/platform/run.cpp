/*
 * Runs the application with default options: neither automation nor test build.
 */
#include "platform/run.h"

#include "platform/application.h"

namespace brenvale {

int run() { return platform::run_application({}); }

}  // namespace brenvale
