#include "core/bridge/bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace brenvale {
namespace {

using namespace std::chrono_literals;

class AllowAll : public AccessPolicy {
 public:
  std::optional<std::string> refuse(const Caller&, std::string_view, bool) const override {
    return std::nullopt;
  }
};

// A poster that runs each task on a thread of its own, as the main loop runs
// it later on a thread that is not the caller's, and counts them.
class CountingPoster {
 public:
  ~CountingPoster() {
    for (auto& t : threads_) t.join();
  }
  Bridge::Poster poster() {
    return [this](std::function<void()> task) {
      ++posted;
      std::lock_guard lock(mutex_);
      threads_.emplace_back(std::move(task));
    };
  }
  std::atomic<int> posted{0};

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

TEST(Bridge, AnswersAWorkerCommandAtOnceWhenItIsDoneWithinThePatience) {
  CommandRegistry registry;
  registry.add({"echo.value", Execution::Worker, [](const Json& a) { return a.at("v"); }});
  AllowAll policy;
  WorkerPool pool(2);
  CountingPoster main;
  // Patience far beyond the command, so that a slow machine cannot make it miss.
  Bridge bridge(registry, policy, pool, main.poster(), 10s);

  std::optional<CommandResult> answer;
  bridge.call({}, "echo.value", Json{{"v", 42}}, [&](CommandResult r) { answer = std::move(r); });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->value, 42);
  EXPECT_EQ(main.posted, 0);
}

TEST(Bridge, LeavesASlowWorkerCommandToThePoster) {
  std::promise<void> release;
  auto released = release.get_future().share();
  CommandRegistry registry;
  registry.add({"wait.release", Execution::Worker, [released](const Json&) -> Json {
                  released.wait();
                  return "late";
                }});
  registry.add({"fail.late", Execution::Worker, [released](const Json&) -> Json {
                  released.wait();
                  throw CommandError("boom");
                }});
  AllowAll policy;
  WorkerPool pool(2);
  CountingPoster main;
  Bridge bridge(registry, policy, pool, main.poster(), 1ms);

  std::promise<CommandResult> value;
  std::promise<CommandResult> failure;
  bridge.call({}, "wait.release", Json::object(), [&](CommandResult r) { value.set_value(r); });
  bridge.call({}, "fail.late", Json::object(), [&](CommandResult r) { failure.set_value(r); });
  // Both calls returned without an answer; the answers come through the poster.
  release.set_value();
  const auto late = value.get_future().get();
  const auto failed = failure.get_future().get();
  EXPECT_EQ(late.value, "late");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "boom");
  EXPECT_EQ(main.posted, 2);
}

// Commands that end around the moment the caller stops waiting: each call is
// answered exactly once, either at once or through the poster.
TEST(Bridge, AnswersEveryCallExactlyOnceWhenTheWorkerEndsAsTheCallerStopsWaiting) {
  CommandRegistry registry;
  registry.add({"sleep.us", Execution::Worker, [](const Json& a) {
                  std::this_thread::sleep_for(std::chrono::microseconds(a.at("us").get<int>()));
                  return a.at("i");
                }});
  AllowAll policy;
  WorkerPool pool(4);
  constexpr int kCalls = 400;
  std::vector<std::atomic<int>> answers(kCalls);
  {
    CountingPoster main;
    Bridge bridge(registry, policy, pool, main.poster(), 100us);
    for (int i = 0; i < kCalls; ++i) {
      bridge.call({}, "sleep.us", Json{{"us", (i * 7) % 200}, {"i", i}},
                  [&](CommandResult r) { answers[r.value.get<int>()] += 1; });
    }
    pool.shutdown();
  }
  for (int i = 0; i < kCalls; ++i) EXPECT_EQ(answers[i], 1) << "call " << i;
}

// Behind busy workers the call cannot be done within the patience: the
// caller (the GTK main thread in the app) goes back to its loop at once.
TEST(Bridge, DoesNotWaitWhenNoWorkerIsFreeToTakeTheCall) {
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<int> started{0};
  CommandRegistry registry;
  registry.add({"block", Execution::Worker, [&, released](const Json&) -> Json {
                  ++started;
                  released.wait();
                  return "done";
                }});
  registry.add({"echo.value", Execution::Worker, [](const Json& a) { return a.at("v"); }});
  AllowAll policy;
  WorkerPool pool(2);
  CountingPoster main;
  // A patience the test could never sit out: waiting for it would hang the test.
  Bridge bridge(registry, policy, pool, main.poster(), std::chrono::hours(1));
  std::vector<std::promise<CommandResult>> blocked(2);
  std::vector<std::thread> blockers;
  for (auto& answer : blocked) {
    // Each is taken at once and waits out its worker: called from a thread of its own.
    blockers.emplace_back([&bridge, &answer] {
      bridge.call({}, "block", Json::object(),
                  [&answer](CommandResult r) { answer.set_value(std::move(r)); });
    });
  }
  while (started < 2) std::this_thread::yield();

  std::promise<CommandResult> echoed;
  auto returned = std::async(std::launch::async, [&] {
    bridge.call({}, "echo.value", Json{{"v", 7}},
                [&](CommandResult r) { echoed.set_value(std::move(r)); });
  });
  const bool came_back = returned.wait_for(60s) == std::future_status::ready;
  release.set_value();
  EXPECT_TRUE(came_back) << "the call waited for a worker that was busy";
  returned.get();
  EXPECT_EQ(echoed.get_future().get().value, 7);
  for (auto& t : blockers) t.join();
  for (auto& answer : blocked) EXPECT_EQ(answer.get_future().get().value, "done");
  EXPECT_GE(main.posted, 1) << "answered through the poster";
}

// The reply may need the value in another form (the desktop writes it out as
// JSON text): that happens on the worker, for answers at once and later ones.
TEST(Bridge, FinishesAWorkerResultOnTheWorker) {
  CommandRegistry registry;
  registry.add({"echo.value", Execution::Worker, [](const Json& a) { return a.at("v"); }});
  registry.add({"inline.value", Execution::Inline, [](const Json&) -> Json { return 1; }});
  AllowAll policy;
  WorkerPool pool(1);
  CountingPoster main;
  const auto caller = std::this_thread::get_id();
  for (const auto patience : {std::chrono::microseconds(0), std::chrono::microseconds(10s)}) {
    Bridge bridge(registry, policy, pool, main.poster(), patience);
    std::promise<CommandResult> answer;
    std::thread::id finished_on;
    bridge.call(
        {}, "echo.value", Json{{"v", Json::array({1, 2})}},
        [&](CommandResult r) { answer.set_value(std::move(r)); },
        [&](CommandResult& r) {
          finished_on = std::this_thread::get_id();
          r.text = r.value.dump();
          r.value = nullptr;
        });
    const auto result = answer.get_future().get();
    EXPECT_EQ(result.text, "[1,2]") << patience.count();
    EXPECT_EQ(result.value, nullptr);
    EXPECT_NE(finished_on, caller) << patience.count();
  }
  // Inline commands and refusals are finished where they run.
  Bridge bridge(registry, policy, pool, main.poster());
  std::vector<std::string> texts;
  for (const char* op : {"inline.value", "no.such"}) {
    bridge.call(
        {}, op, Json::object(), [&](CommandResult r) { texts.push_back(r.text.value_or("-")); },
        [](CommandResult& r) { r.text = r.ok ? r.value.dump() : "failed: " + r.error; });
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "failed: Command no.such not found"}));
}

TEST(Bridge, AnswersInlineCommandsAndRefusalsAtOnce) {
  CommandRegistry registry;
  registry.add(
      {"fail.always", Execution::Inline, [](const Json&) -> Json { throw CommandError("boom"); }});
  AllowAll policy;
  WorkerPool pool(1);
  CountingPoster main;
  Bridge bridge(registry, policy, pool, main.poster());

  std::optional<CommandResult> failed;
  bridge.call({}, "fail.always", Json::object(), [&](CommandResult r) { failed = r; });
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->error, "boom");

  std::optional<CommandResult> missing;
  bridge.call({}, "no.such", Json::object(), [&](CommandResult r) { missing = r; });
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->error, "Command no.such not found");

  EXPECT_EQ(bridge.call_now({}, "no.such", Json::object()).error, "Command no.such not found");
  EXPECT_EQ(main.posted, 0);
}

}  // namespace
}  // namespace brenvale
