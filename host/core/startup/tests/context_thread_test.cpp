/*
 * Checks the start-up thread from both ends: the first test reads stack size, name and identity
 * from inside the running job, the second builds the real context. The death tests run the failing
 * call in a child process and match its exit status and its whole standard error output.
 */
#include "core/startup/context_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <limits>

namespace brenvale {
namespace {

TEST(ContextThread, RunsTheJobOnANamedThreadWithTheRequestedStack) {
  std::size_t stack = 0;
  // Room for the 15 characters Linux allows in a thread name, plus the terminating zero.
  char name[16] = {};
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  int rc = run_on_own_thread(
      [&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        pthread_getname_np(pthread_self(), name, sizeof name);
        other_thread = !pthread_equal(caller, pthread_self());
      },
      kContextThreadStack, "app-context");
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(other_thread);
  // 8388608 is 8 * 1024 * 1024 written out, so lowering kContextThreadStack fails here.
  EXPECT_GE(stack, std::size_t{8388608});
  EXPECT_STREQ(name, "app-context");
}

TEST(ContextThread, BuildsTheContext) {
  config::AppContext context = build_context_on_context_thread();
  EXPECT_EQ(context.package.version.to_string(), "0.3.2");
}

TEST(ContextThreadDeathTest, ABuilderFailureIsFatalWithOneLine) {
  auto broken = []() -> config::AppContext {
    config::AppIdentity identity = config::shipped_identity();
    // The line break ends up in the exception's text and must come out as a space, or the
    // single-line pattern below does not match.
    identity.version = "not\na version";
    return config::build_app_context(identity);
  };
  EXPECT_EXIT(build_context_on_context_thread(broken), ::testing::ExitedWithCode(101),
              "^brenvale: creating the generated application context failed: invalid version "
              "\"not a version\"[^\n]*\n$");
}

// The creation error is returned before the job runs, so the builder passed here is not called.
TEST(ContextThreadDeathTest, AThreadThatCannotStartIsFatal) {
  // A stack no machine can give makes thread creation fail.
  EXPECT_EXIT(build_context_on_context_thread([] { return config::build_app_context(); },
                                              std::numeric_limits<std::size_t>::max() / 2),
              ::testing::ExitedWithCode(101), "^unable to create thread with 8MiB stack: .+\n$");
}

}  // namespace
}  // namespace brenvale
