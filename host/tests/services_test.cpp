/*
 * Exercises the assembled Services object from construction to shutdown. The first test plugs in
 * fakes that write to one shared log, so the order of registration and exit can be compared as a
 * list. The others go through ServiceHarness, which calls commands by name with JSON arguments
 * over a fresh directory tree, and they check results, error texts and what the scripted dialogs
 * recorded.
 */
#include "core/services.h"

#include <gtest/gtest.h>

#include "config/permission_table.h"
#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

using testing::TempTree;

// A service of its own module, plugged in the way the app plugs the updater.
struct FakeService {
  std::string name;
  // Not owned: the vector must outlive every service that can still write to it, so the test
  // declares it before Services.
  std::vector<std::string>* log;
  void register_commands(CommandRegistry& registry) {
    log->push_back(name + " registered");
    // Only this name adds a command; the other fakes just leave their mark in the log.
    if (name == "updater") {
      registry.add({"updater.check", Execution::Inline, [](const Json&) { return Json(nullptr); }});
    }
  }
  void on_exit() { log->push_back(name + " exits"); }
};

TEST(Services, RegisterInOrderCoverEveryGrantAndExitInOrder) {
  TempTree tree;
  std::vector<std::string> log;
  auto fake = [&](const char* name) { return plug(std::make_shared<FakeService>(name, &log)); };
  ServiceParts parts{tree.dirs(),
                     fake("updater"),
                     fake("process"),
                     fake("window state"),
                     std::make_shared<ScriptedDialogs>(),
                     std::make_shared<RecordingOpener>(),
                     {}};
  Services services(std::move(parts), [&](CommandRegistry& registry) {
    log.push_back("platform registered");
    registry.add({"window.title", Execution::Inline, [](const Json&) { return Json("Brenvale"); }});
  });

  const auto& table = config::permission_table();
  // Each operation the permission table grants must have a registered command, even where no part
  // supplies a working one.
  for (const auto& [op, grants] : table.granted) {
    EXPECT_NE(services.commands().find(op), nullptr) << op;
  }
  // Dereferences the lookup unchecked, so pass only names known to be registered; the EXPECT_NE
  // above does not stop the test on a miss.
  auto run = [&](const char* op) { return run_command(*services.commands().find(op), {}); };
  EXPECT_EQ(run("window.title").value, "Brenvale");
  EXPECT_EQ(run("updater.check").value, nullptr);
  EXPECT_EQ(run("menu.new").error, "menu.new is not supported on this platform");
  EXPECT_EQ(run("process.relaunch").error, "process.relaunch is not supported on this platform");

  services.shutdown();
  // The second call must add nothing: the log below holds each exit line once.
  services.shutdown();
  EXPECT_EQ(log,
            (std::vector<std::string>{"updater registered", "process registered",
                                      "window state registered", "platform registered",
                                      "updater exits", "process exits", "window state exits"}));
}

TEST(Services, TheSqlServiceOpensTheDatabaseInTheConfigurationDirectory) {
  testing::ServiceHarness host;
  EXPECT_EQ(host.ok("sql.load", {{"url", "sqlite:brenvale.db"}}), "sqlite:brenvale.db");
  EXPECT_TRUE(std::filesystem::exists(host.tree.config / "brenvale.db"));
  Json rows = host.ok("sql.select", {{"key", "sqlite:brenvale.db"},
                                     {"sql", "SELECT value FROM app_settings WHERE key = $1"},
                                     {"values", {"theme"}}});
  // The test inserts nothing, so the theme row has to be there once sql.load returns.
  EXPECT_EQ(rows.size(), 1u);
  host.services().shutdown();
  EXPECT_NE(host.error("sql.select", {{"key", "sqlite:brenvale.db"}, {"sql", "SELECT 1"}}), "");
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
  // A queued null is an answer in its own right: dialog.save succeeds with null, whereas an empty
  // queue gives an error.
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
  // The three queued answers are used up by now, so getting this text rather than the empty-queue
  // error shows that arguments are checked before an answer is taken.
  EXPECT_EQ(host.error("dialog.open", {{"filters", "csv"}}),
            "invalid args `filters`: expected a list");
}

}  // namespace
}  // namespace brenvale
