#include "core/bridge/bridge.h"

#include <gtest/gtest.h>

#include <future>

namespace brenvale {
namespace {

class AllowAll : public AccessPolicy {
 public:
  std::optional<std::string> refuse(const Caller&, std::string_view, bool) const override {
    return std::nullopt;
  }
};

TEST(Bridge, RunsWorkerCommandsAndAnswersThroughThePoster) {
  CommandRegistry registry;
  registry.add({"echo.value", Execution::Worker, [](const Json& a) { return a.at("v"); }});
  registry.add(
      {"fail.always", Execution::Inline, [](const Json&) -> Json { throw CommandError("boom"); }});
  AllowAll policy;
  WorkerPool pool(2);
  std::atomic<int> posted{0};
  Bridge bridge(registry, policy, pool, [&](std::function<void()> f) {
    ++posted;
    f();
  });

  std::promise<CommandResult> answer;
  bridge.call({}, "echo.value", Json{{"v", 42}}, [&](CommandResult r) { answer.set_value(r); });
  auto r = answer.get_future().get();
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 42);
  EXPECT_EQ(posted, 1);

  auto failed = bridge.call_now({}, "fail.always", Json::object());
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "boom");

  auto missing = bridge.call_now({}, "no.such", Json::object());
  EXPECT_EQ(missing.error, "Command no.such not found");
}

}  // namespace
}  // namespace brenvale
