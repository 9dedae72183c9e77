// Entry of the test build (brenvale-test): the shipped start-up, plus
// "--automation" for WebKitWebDriver. It accepts no other argument.
#pragma once

namespace brenvale {

int run_test_build(int argc, char** argv);

}  // namespace brenvale
