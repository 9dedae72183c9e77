/*
 * Checks the path helpers directly, then the same operations as commands, with their error texts.
 * The table drives four helpers from one input per row, so a row also shows where they differ on
 * the same path. The command tests go through the service harness, except the one that needs a
 * host without a configuration directory and builds its own registry. The application's identity
 * commands are checked at the end.
 */
#include "core/paths/path_service.h"

#include <gtest/gtest.h>

#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

// Only the normalized column resolves dots. For "/a//b/../c/./d.tar.gz" the dirname stays
// "/a//b/../c/.", cut from the raw text.
TEST(PathText, BehavesLikeFamiliarPathHelpers) {
  struct Case {
    const char* in;
    const char* normalized;
    const char* base;
    const char* dir;
    const char* ext;
  } cases[] = {
      {"/a/b/c.txt", "/a/b/c.txt", "c.txt", "/a/b", ".txt"},
      {"/a//b/../c/./d.tar.gz", "/a/c/d.tar.gz", "d.tar.gz", "/a//b/../c/.", ".gz"},
      {"a/b/", "a/b/", "b", "a", ""},
      {"/", "/", "", "/", ""},
      {"", ".", "", ".", ""},
      {"file", "file", "file", ".", ""},
      {"/home/u/.bashrc", "/home/u/.bashrc", ".bashrc", "/home/u", ""},
      {"../x/..", "..", "..", "../x", ""},
      {"/../etc", "/etc", "etc", "/..", ""},
      {"dir/name.", "dir/name.", "name.", "dir", "."},
  };
  // The input is printed on failure, since the rows share these four checks.
  for (const Case& c : cases) {
    EXPECT_EQ(normalize_path(c.in), c.normalized) << c.in;
    EXPECT_EQ(path_basename(c.in), c.base) << c.in;
    EXPECT_EQ(path_dirname(c.in), c.dir) << c.in;
    EXPECT_EQ(path_extname(c.in), c.ext) << c.in;
  }
  EXPECT_EQ(join_paths({"/cfg/app", "backups", "2025-01-31-14-05-09"}),
            "/cfg/app/backups/2025-01-31-14-05-09");
  EXPECT_EQ(join_paths({"/cfg/app/", "/brenvale.db"}), "/cfg/app/brenvale.db");
  // The empty part is skipped, leaving "a/../b", in which ".." cancels "a".
  EXPECT_EQ(join_paths({"a", "", "..", "b"}), "b");
  EXPECT_EQ(join_paths({}), ".");
}

TEST(PathService, AnswersThePageOverTheBridge) {
  testing::ServiceHarness host;
  const std::string config = host.tree.config.native();
  EXPECT_EQ(host.ok("path.appConfigDir"), config);
  EXPECT_EQ(host.ok("path.join", {{"parts", {config, "brenvale.db"}}}), config + "/brenvale.db");
  // One number among the strings fails the whole call; the next check covers a missing list, which
  // has its own message.
  EXPECT_EQ(host.error("path.join", {{"parts", {config, 7}}}),
            "invalid args `parts`: expected a list of strings");
  EXPECT_EQ(host.error("path.join", Json::object()), "invalid args `parts`: expected a list");
  EXPECT_EQ(host.ok("path.basename", {{"path", "/a/plan.brvx"}}), "plan.brvx");
  EXPECT_EQ(host.ok("path.dirname", {{"path", "/a/plan.brvx"}}), "/a");
  EXPECT_EQ(host.ok("path.extname", {{"path", "/a/plan.brvx"}}), ".brvx");
  EXPECT_EQ(host.ok("path.isAbsolute", {{"path", "/a"}}), true);
  EXPECT_EQ(host.ok("path.isAbsolute", {{"path", "a"}}), false);
  EXPECT_EQ(host.ok("path.normalize", {{"path", "/a/./b/../c"}}), "/a/c");
  // "docs/.." cancels out although no such directory has to exist, and the rest lands under the
  // home directory.
  EXPECT_EQ(host.ok("path.resolve", {{"path", "docs/../plan.brvx"}}),
            host.tree.home.native() + "/plan.brvx");
  EXPECT_EQ(host.ok("path.resolve", {{"path", "/x/y/"}}), "/x/y");
}

TEST(PathService, WithoutAConfigurationDirectoryAppConfigDirFails) {
  CommandRegistry registry;
  // Registering without the directory must not throw; only running the command fails.
  register_path_commands(registry, AppDirs{std::nullopt, "/home/u"});
  CommandResult r = run_command(*registry.find("path.appConfigDir"), Json::object());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "unknown path: no application configuration directory");
}

TEST(AppService, TellsTheApplicationsIdentity) {
  testing::ServiceHarness host;
  EXPECT_EQ(host.ok("app.getVersion"), "0.3.2");
  EXPECT_EQ(host.ok("app.getName"), "Brenvale");
  EXPECT_EQ(host.ok("app.getIdentifier"), "com.tarnwick.brenvale");
  EXPECT_EQ(host.ok("app.getPackageType"), nullptr);
}

}  // namespace
}  // namespace brenvale
