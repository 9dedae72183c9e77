/*
 * Passes control to the platform layer's run function; only the test build's entry receives the
 * command line.
 */
#include "platform/run.h"

#ifdef BRENVALE_TEST_BUILD
#include "platform/test_build.h"

int main(int argc, char** argv) { return brenvale::run_test_build(argc, argv); }
#else
int main() { return brenvale::run(); }
#endif
