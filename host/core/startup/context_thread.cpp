/*
 * Runs a job on a new pthread with a chosen stack size, blocks until it ends, and builds the
 * application context that way. Because the caller waits in the join, the job, its name and its
 * result can live on the caller's stack and need no lock. A builder's exception is carried back as
 * text, and the calling thread then ends the process.
 */
#include "core/startup/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace brenvale {

namespace {

struct ThreadJob {
  const std::function<void()>* job;
  std::string name;
};

void* thread_main(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  // Linux limits thread names to 15 characters.
  pthread_setname_np(pthread_self(), job->name.substr(0, 15).c_str());
  (*job->job)();
  return nullptr;
}

// Only an initialised attribute object may be destroyed, so `ready` is set after pthread_attr_init
// succeeds; the later returns then all release it.
struct AttrGuard {
  pthread_attr_t attr;
  bool ready = false;
  ~AttrGuard() {
    if (ready) pthread_attr_destroy(&attr);
  }
};

std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

int run_on_own_thread(const std::function<void()>& job, std::size_t stack_bytes,
                      const std::string& name) {
  AttrGuard attr;
  if (int rc = pthread_attr_init(&attr.attr); rc != 0) return rc;
  attr.ready = true;
  if (int rc = pthread_attr_setstacksize(&attr.attr, stack_bytes); rc != 0) return rc;
  ThreadJob thread_job{&job, name};
  pthread_t thread;
  if (int rc = pthread_create(&thread, &attr.attr, thread_main, &thread_job); rc != 0) return rc;
  return pthread_join(thread, nullptr);
}

void fail_start_up(const std::string& line) {
  std::fprintf(stderr, "%s\n", one_line(line).c_str());
  std::fflush(stderr);
  std::exit(101);
}

config::AppContext build_context_on_context_thread(const std::function<config::AppContext()>& build,
                                                   std::size_t stack_bytes) {
  std::optional<config::AppContext> context;
  std::string failure;
  const std::function<void()> job = [&] {
    // An exception leaving the thread function would end in std::terminate without the one-line
    // message, so it is turned into text here.
    try {
      context = build();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
  };
  if (int rc = run_on_own_thread(job, stack_bytes, "app-context"); rc != 0) {
    fail_start_up("unable to create thread with 8MiB stack: " + std::string(std::strerror(rc)));
  }
  // The missing context marks the failure, not the text, so an exception with an empty message
  // still counts.
  if (!context) {
    fail_start_up("brenvale: creating the generated application context failed: " + failure);
  }
  return std::move(*context);
}

}  // namespace brenvale
