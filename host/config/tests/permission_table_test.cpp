/*
 * Pins the permission table and the decisions drawn from it, working from the data outwards. The
 * first two tests read the table itself: which operations are granted, to which window and with
 * which scope patterns. The third builds an AclPolicy on the table and compares its refusals word
 * for word, and the last sends calls through a running host. A change to the grants therefore has
 * to be matched in the counts, scopes or texts expected here.
 */
#include "config/permission_table.h"

#include <gtest/gtest.h>

#include "config/version.h"
#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

// Operations the policy must admit for the main window's own page. A name the table does not grant
// would be refused, and the failure prints it.
const char* const kPageOperations[] = {"app.getVersion",
                                       "dialog.open",
                                       "dialog.save",
                                       "fs.copyFile",
                                       "fs.exists",
                                       "fs.mkdir",
                                       "fs.readDir",
                                       "fs.remove",
                                       "fs.readTextFile",
                                       "fs.writeTextFile",
                                       "opener.openUrl",
                                       "opener.revealItemInDir",
                                       "path.join",
                                       "path.appConfigDir",
                                       "process.relaunch",
                                       "sql.load",
                                       "sql.execute",
                                       "sql.select",
                                       "updater.check",
                                       "updater.downloadAndInstall",
                                       "sql.newestGoodBackup",
                                       "downloads.save"};

TEST(PermissionTable, GrantsExactly114OperationsAllToMain) {
  const auto& table = config::permission_table();
  // The per-service counts below add up to this total, so granting one more operation changes both
  // numbers.
  EXPECT_EQ(table.granted.size(), 114u);
  std::map<std::string, int> per_service;
  for (const auto& [op, grants] : table.granted) {
    ++per_service[std::string(service_of(op))];
    for (const CommandGrant& g : grants) {
      // The whole list is compared, so a grant naming main and a second window fails too.
      EXPECT_EQ(g.windows, std::vector<std::string>{"main"}) << op;
      EXPECT_TRUE(g.app_origin_only) << op;
    }
    EXPECT_EQ(table.offered_not_granted.count(op), 0u) << op << " is both granted and not";
  }
  const std::map<std::string, int> expected = {
      {"app", 7},   {"dialog", 5},  {"downloads", 1}, {"event", 4},
      {"fs", 7},    {"image", 5},   {"menu", 22},     {"opener", 2},
      {"path", 8},  {"process", 2}, {"resources", 1}, {"sql", 5},
      {"tray", 11}, {"updater", 4}, {"webview", 4},   {"window", 26}};
  // Comparing whole maps also catches a service present on one side only, not just a wrong count.
  EXPECT_EQ(per_service, expected);
}

TEST(PermissionTable, ScopesAreTheApplicationsOwn) {
  const auto& table = config::permission_table();
  using V = std::vector<std::string>;
  struct Case {
    const char* op;
    // Patterns in the order gather_scope returns them, since vectors compare element by element.
    V allow;
  } cases[] = {
      {"fs.readTextFile", {"$HOME/**"}},
      {"fs.writeTextFile", {"$HOME/**"}},
      {"fs.exists", {"$APPCONFIG", "$APPCONFIG/**"}},
      {"fs.mkdir", {"$APPCONFIG/backups", "$APPCONFIG/backups/**"}},
      {"fs.copyFile", {"$APPCONFIG/**"}},
      {"fs.readDir", {"$APPCONFIG/backups", "$APPCONFIG/backups/**"}},
      {"fs.remove", {"$APPCONFIG/backups", "$APPCONFIG/backups/**"}},
      {"opener.revealItemInDir", {"$APPCONFIG", "$APPCONFIG/**"}},
      {"opener.openUrl", {"mailto:*", "tel:*", "http://*", "https://*"}},
      {"path.join", {}},
  };
  for (const Case& c : cases) {
    PathScope scope = gather_scope(table, c.op, "main");
    // The opener's service scope is seen by the reveal operation too.
    V allow = scope.allow;
    // Keeps the two path patterns and cuts off what follows, so the operation's own patterns must
    // come first. If fewer than two came back, resize would pad with empty strings and the
    // comparison would still fail.
    if (std::string(c.op) == "opener.revealItemInDir") allow.resize(2);
    EXPECT_EQ(allow, c.allow) << c.op;
    EXPECT_TRUE(scope.refuse.empty()) << c.op;
  }
  EXPECT_TRUE(gather_scope(table, "fs.readTextFile", "other").allow.empty())
      << "command scopes belong to main only";
  const auto& reveal = table.granted.at("opener.revealItemInDir");
  // Ends the test on a wrong size, because the indexing below would read past the end.
  ASSERT_EQ(reveal.size(), 2u);
  // The order of the two grants is checked as well: the one without a scope first, then the one
  // carrying the paths.
  EXPECT_FALSE(reveal[0].scope.has_value());
  EXPECT_EQ(reveal[1].scope, config::kScopeReveal);
}

TEST(AclPolicy, AdmitsThePagesOperationsAndRefusesTheRest) {
  AclPolicy policy(config::permission_table());
  const Caller page{"main", true};
  for (const char* op : kPageOperations) {
    // No value means admitted.
    EXPECT_EQ(policy.refuse(page, op, true), std::nullopt) << op;
  }

  struct Case {
    const char* op;
    Caller caller;
    // Stands for what Bridge passes to the policy: whether the registry holds a handler of that
    // name.
    bool registered;
    const char* expected;
  } cases[] = {
      // offered by the window service, never granted
      {"window.setSize", page, false, "Command window.setSize not allowed by ACL"},
      {"window.setPosition", page, false, "Command window.setPosition not allowed by ACL"},
      {"window.close", page, false, "Command window.close not allowed by ACL"},
      {"window.setTitle", page, false, "Command window.setTitle not allowed by ACL"},
      {"window.minimize", page, false, "Command window.minimize not allowed by ACL"},
      {"windowState.saveWindowState", page, false,
       "Command windowState.saveWindowState not allowed by ACL"},
      {"fs.readFile", page, false, "Command fs.readFile not allowed by ACL"},
      // registered by some service but granted to nobody
      {"debug.dump", page, true, "Command debug.dump not allowed by ACL"},
      // granted, but only to main
      {"app.getVersion", {"settings", true}, true, "Command app.getVersion not allowed by ACL"},
      // nothing is granted to a page from anywhere else
      {"app.getVersion", {"main", false}, true, "Command app.getVersion not allowed by ACL"},
      {"fs.readTextFile", {"main", false}, true, "Command fs.readTextFile not allowed by ACL"},
      {"no.such", {"main", false}, false, "Command no.such not allowed by ACL"},
      // offered by nobody
      {"no.such", page, false, "Command no.such not found"},
      {"fs.formatDisk", page, false, "Command fs.formatDisk not found"},
      {"", page, false, "Command  not found"},
  };
  // Being unregistered does not by itself give "not found": window.setSize has no handler here,
  // yet it is "not allowed" because the table lists it as offered. The origin counts before
  // existence, so no.such is "not found" for the page but "not allowed" from elsewhere. An empty
  // name leaves two spaces in the text.
  for (const Case& c : cases) {
    EXPECT_EQ(policy.refuse(c.caller, c.op, c.registered), std::optional<std::string>(c.expected))
        << c.op;
  }
}

TEST(AclPolicy, TheBridgeAnswersWithTheRefusalAndRunsNothing) {
  testing::ServiceHarness host;
  EXPECT_EQ(host.error("window.setSize", {{"width", 10}, {"height", 10}}),
            "Command window.setSize not allowed by ACL");
  EXPECT_EQ(host.error("no.such"), "Command no.such not found");
  // Granted but needing the GUI, which the core does not have.
  EXPECT_EQ(host.error("window.title"), "window.title is not supported on this platform");

  // The file exists and lies under $HOME, which the read scope covers, so the caller's origin is
  // what the refusal has to come from.
  host.tree.write(host.tree.home / "notes.txt", "secret");
  CommandResult foreign =
      host.call("fs.readTextFile", {{"path", (host.tree.home / "notes.txt").native()}},
                Caller{"main", false});
  EXPECT_FALSE(foreign.ok);
  EXPECT_EQ(foreign.error, "Command fs.readTextFile not allowed by ACL");
  // The same host still answers a granted call after the refusals.
  EXPECT_EQ(host.ok("app.getVersion"), brenvale::config::kVersion);
}

}  // namespace
}  // namespace brenvale
