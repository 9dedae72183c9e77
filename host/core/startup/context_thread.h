// The start-up thread that builds the application context: a thread of its
// own with a large stack, waited for before anything else starts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "config/app_context.h"

namespace brenvale {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Runs `job` on a new thread with the given stack size and name and waits for
// it. Returns 0, or the error number of the failed thread creation.
int run_on_own_thread(const std::function<void()>& job, std::size_t stack_bytes,
                      const std::string& name);

// Ends the process with start-up's fatal exit status after one line on
// standard error.
[[noreturn]] void fail_start_up(const std::string& line);

// Builds the context on the context thread. A thread that cannot be started
// or a builder that throws ends the process (status 101).
config::AppContext build_context_on_context_thread(
    const std::function<config::AppContext()>& build = [] { return config::build_app_context(); },
    std::size_t stack_bytes = kContextThreadStack);

}  // namespace brenvale
