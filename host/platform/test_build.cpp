/*
 * Runs the application with the test build switched on. Arguments are checked before anything
 * starts: one other than `--automation` prints the usage and returns 2.
 */
#include "platform/test_build.h"

#include <cstdio>
#include <string_view>

#include "platform/application.h"

namespace brenvale {

int run_test_build(int argc, char** argv) {
  platform::StartOptions options;
  options.test_build = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") {
      options.automation = true;
    } else {
      std::fprintf(stderr, "usage: brenvale-test [--automation]\n");
      return 2;
    }
  }
  return platform::run_application(options);
}

}  // namespace brenvale
