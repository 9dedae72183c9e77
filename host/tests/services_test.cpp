#include "core/services.h"

#include <gtest/gtest.h>

#include "config/permission_table.h"
#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

using testing::TempTree;

TEST(Services, EveryGrantedOperationAnswersAndPlatformCommandsComeFirst) {
  TempTree tree;
  std::vector<std::string> order;
  struct Updater : UpdaterService {
    std::vector<std::string>* order;
    Json check(const Json&) override { return Json{{"available", false}}; }
    void on_exit() override { order->push_back("updater"); }
  };
  struct Process : ProcessControl {
    std::vector<std::string>* order;
    void on_exit() override { order->push_back("process"); }
  };
  struct WindowState : WindowStateService {
    std::vector<std::string>* order;
    void set_up() override { order->push_back("window state set up"); }
    void on_exit() override { order->push_back("window state"); }
  };
  auto updater = std::make_shared<Updater>();
  auto process = std::make_shared<Process>();
  auto window_state = std::make_shared<WindowState>();
  updater->order = process->order = window_state->order = &order;

  ServiceParts parts{tree.dirs(),
                     updater,
                     process,
                     window_state,
                     std::make_shared<ScriptedDialogs>(),
                     std::make_shared<RecordingOpener>(),
                     {}};
  Services services(std::move(parts), [](CommandRegistry& registry) {
    registry.add({"window.title", Execution::Inline, [](const Json&) { return Json("Brenvale"); }});
  });

  const auto& table = config::permission_table();
  for (const auto& [op, grants] : table.granted) {
    EXPECT_NE(services.commands().find(op), nullptr) << op;
  }
  EXPECT_EQ(run_command(*services.commands().find("window.title"), {}).value, "Brenvale");
  EXPECT_EQ(run_command(*services.commands().find("menu.new"), {}).error,
            "menu.new is not supported on this platform");
  EXPECT_EQ(run_command(*services.commands().find("updater.check"), {}).value["available"], false);
  EXPECT_EQ(run_command(*services.commands().find("process.relaunch"), {}).error,
            "process control is not available in this build");

  services.shutdown();
  services.shutdown();
  EXPECT_EQ(order, (std::vector<std::string>{"window state set up", "updater", "process",
                                             "window state"}));
}

TEST(Services, DefaultsSayWhatIsMissing) {
  testing::ServiceHarness host;
  EXPECT_EQ(host.error("updater.check"), "updates are not available in this build");
  EXPECT_EQ(host.error("updater.downloadAndInstall"), "updates are not available in this build");
  EXPECT_EQ(host.error("dialog.open"), "no scripted dialog answer is queued");
  EXPECT_EQ(host.error("dialog.message", {{"message", "hi"}}),
            "dialog.message is not supported on this platform");
}

TEST(Services, ScriptedDialogsAnswerInOrderAndRecordWhatWasAsked) {
  testing::ServiceHarness host;
  host.dialogs().push(Json::array({"/tmp/a.csv", "/tmp/b.csv"}));
  host.dialogs().push("/tmp/c.csv");
  host.dialogs().push(nullptr);
  Json filters = Json::parse(R"([{"name": "CSV", "extensions": ["csv"]}])");
  EXPECT_EQ(host.ok("dialog.open", {{"multiple", true}, {"filters", filters}}),
            Json::array({"/tmp/a.csv", "/tmp/b.csv"}));
  EXPECT_EQ(host.ok("dialog.open", {{"filters", filters}}), "/tmp/c.csv");
  EXPECT_EQ(host.ok("dialog.save", {{"defaultPath", "Q3.brvx"}}), nullptr);
  Json asked = host.dialogs().requests();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0]["kind"], "open");
  EXPECT_EQ(asked[0]["options"]["filters"], filters);
  EXPECT_EQ(asked[2]["kind"], "save");
  EXPECT_EQ(asked[2]["options"]["defaultPath"], "Q3.brvx");
  EXPECT_EQ(host.error("dialog.open", {{"filters", "csv"}}),
            "invalid args `filters`: expected a list");
}

}  // namespace
}  // namespace brenvale
