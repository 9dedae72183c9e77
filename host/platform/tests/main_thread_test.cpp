// Work handed to the main loop's thread from other threads.
#include "platform/main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brenvale::platform {
namespace {

TEST(PostToMain, RunsOnTheLoopsThreadEvenWhileNoThreadHoldsTheLoop) {
  const auto loop_thread = std::this_thread::get_id();
  std::atomic<bool> ran{false};
  std::thread::id ran_on;
  // Nothing iterates the default context while the worker posts: it is free to be taken.
  std::thread([&] {
    post_to_main([&] {
      ran_on = std::this_thread::get_id();
      ran = true;
    });
  }).join();
  EXPECT_FALSE(ran) << "the task ran on the thread that posted it";
  while (!ran) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(ran_on, loop_thread);
}

}  // namespace
}  // namespace brenvale::platform
