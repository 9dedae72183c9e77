/*
 * Checks path scoping from the bottom up: resolving paths, matching patterns and wildcards, then
 * whole operations called through the bridge on a real temporary tree, and finally a guard built
 * from a hand-written table. The Scopes fixture lays out visible, hidden, outside and symlinked
 * files, and its tests compare exact error texts, since a refusal must quote the path as it was
 * sent. Several tests also look at the disk or at the recorded opener calls afterwards, to show
 * that a refused operation had no effect.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/permissions/path_pattern.h"
#include "core/permissions/real_path.h"
#include "core/permissions/wildcard.h"
#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using testing::ServiceHarness;
using testing::TempTree;

TEST(RealPath, ResolvesLikeTheSystemAndRefusesWhatItCannot) {
  TempTree t;
  fs::create_directories(t.home / "docs");
  fs::create_directory_symlink(t.outside, t.home / "out");     // absolute target
  fs::create_directory_symlink("../outside", t.home / "rel");  // relative target
  fs::create_symlink(t.home / "loop", t.home / "loop");        // a loop
  // The target does not exist, yet the link must still be followed: the result is the missing file
  // in outside, not the link's own path in home.
  fs::create_symlink(t.outside / "later.txt", t.home / "dangling");
  // Expected values are built on resolved bases, so the comparisons also hold when the temporary
  // directory itself lies behind a symlink.
  fs::path home = *resolve_real_path(t.home.native());
  fs::path outside = *resolve_real_path(t.outside.native());
  fs::path root = *resolve_real_path(t.root.native());

  // Two cases depend on how the text is built. ".." at the root stays at the root, so "/../../"
  // before home still gives home. The NUL case passes the length 4, because a string made from the
  // bare literal would end after "/a".
  struct Case {
    std::string raw;
    std::optional<fs::path> expected;
  } cases[] = {
      {t.home.native() + "/docs/./a.txt", home / "docs/a.txt"},
      {t.home.native() + "//docs//", home / "docs"},
      {t.home.native() + "/docs/../a.txt", home / "a.txt"},
      {t.home.native() + "/out/x.txt", outside / "x.txt"},
      // ".." after a symlink leaves the link's target, as the system does
      {t.home.native() + "/out/../y", root / "y"},
      {t.home.native() + "/rel/z", outside / "z"},
      {t.home.native() + "/dangling", outside / "later.txt"},
      {t.home.native() + "/new/deeper/file", home / "new/deeper/file"},
      {"/../../" + t.home.native(), home},
      {t.home.native() + "/missing/../a.txt", std::nullopt},
      {t.home.native() + "/loop", std::nullopt},
      {"relative/a.txt", std::nullopt},
      {"", std::nullopt},
      {"file://" + t.home.native() + "/a.txt", std::nullopt},
      {t.home.native() + std::string("/a\0b", 4), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_real_path(c.raw), c.expected) << c.raw;

  // Keeping the final link: the entry itself, inside its resolved parent.
  EXPECT_EQ(resolve_real_path(t.home.native() + "/out", FinalLink::Keep), home / "out");
  // A trailing slash must not turn Keep into Follow: the result is still the link home/out, not
  // the outside directory it points to.
  EXPECT_EQ(resolve_real_path(t.home.native() + "/out/", FinalLink::Keep), home / "out");
}

TEST(PathPattern, GlobsComponentsAndKeepsHiddenNamesOut) {
  ScopeDirs dirs{fs::path("/h/u*ser"), fs::path("/h/u*ser/.config/app")};
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"$HOME/**", "/h/u*ser/a", true},
      {"$HOME/**", "/h/u*ser/a/b/c.txt", true},
      {"$HOME/**", "/h/u*ser", false},          // "below" only
      {"$HOME/**", "/h/uXser/a", false},        // the directory is literal, not a glob
      {"$HOME/**", "/h/u*ser/.ssh/id", false},  // hidden folder
      {"$HOME/**", "/h/u*ser/a/.git/config", false},
      {"$HOME/**", "/h/u*ser/.profile", false},
      {"$APPCONFIG/**", "/h/u*ser/.config/app/brenvale.db", true},  // the dot is written
      {"$APPCONFIG", "/h/u*ser/.config/app", true},
      {"$APPCONFIG", "/h/u*ser/.config/app/x", false},
      {"$APPCONFIG/backups/**", "/h/u*ser/.config/app/backups/2025/brenvale.db", true},
      {"$APPCONFIG/backups/**", "/h/u*ser/.config/app/backupsX/a", false},
      {"$HOME/*.txt", "/h/u*ser/a.txt", true},
      {"$HOME/*.txt", "/h/u*ser/d/a.txt", false},  // "*" stays within one component
      {"$HOME/*.txt", "/h/u*ser/.a.txt", false},
      {"$HOME/.*", "/h/u*ser/.a", true},  // written dot
      {"$HOME/**/x", "/h/u*ser/x", true},
      {"$HOME/**/x", "/h/u*ser/a/b/x", true},
      {"/etc/*", "/etc/passwd", true},
  };
  for (const Case& c : cases) {
    auto pattern = PathPattern::compile(c.pattern, dirs);
    // ASSERT rather than EXPECT, because the next line dereferences the pattern.
    ASSERT_TRUE(pattern) << c.pattern;
    EXPECT_EQ(pattern->matches(c.path), c.matches) << c.pattern << " ~ " << c.path;
  }
  EXPECT_FALSE(PathPattern::compile("$HOME", ScopeDirs{}));  // no such directory
  EXPECT_FALSE(PathPattern::compile("$HOMEX/a", dirs));      // no such variable
  EXPECT_FALSE(PathPattern::compile("https://*", dirs));     // a URL pattern
}

TEST(Wildcard, MatchesRunsWithoutBlowingUp) {
  EXPECT_TRUE(wildcard_match("https://*", "https://example.com/a?b"));
  EXPECT_FALSE(wildcard_match("https://*", "http://example.com"));
  EXPECT_TRUE(wildcard_match("a*b*c", "aXXbYYc"));
  // The text after the last "*" must sit at the very end: "aXXbYY" has its "a" and "b" but no
  // closing "c".
  EXPECT_FALSE(wildcard_match("a*b*c", "aXXbYY"));
  EXPECT_TRUE(wildcard_match("main", "main"));
  EXPECT_FALSE(wildcard_match("main", "main2"));
  // There is no "b" to find, so a matcher that retried every placement of the five "a"s among 5000
  // would face about 2.6e16 combinations. The test finishes only if the matcher avoids that.
  EXPECT_FALSE(wildcard_match("*a*a*a*a*a*b", std::string(5000, 'a')));
}

// The scopes as the page meets them, through the bridge and the real files.
class Scopes : public ::testing::Test {
 protected:
  // The three links cover the three outcomes of following one: "backups/link" leaves home,
  // "innocent" has a visible name but leads into a hidden folder, and "notes-link.txt" stays on a
  // visible file.
  void SetUp() override {
    TempTree::write(t().home / "notes.txt", "notes");
    TempTree::write(t().home / "docs/deep/plan.brvx", "plan");
    TempTree::write(t().home / ".secret/key.txt", "key");
    TempTree::write(t().home / ".hidden.txt", "hidden");
    TempTree::write(t().outside / "a.txt", "outside");
    TempTree::write(t().config / "brenvale.db", "db");
    fs::create_directories(t().home / "backups");
    fs::create_directory_symlink(t().outside, t().home / "backups/link");
    fs::create_directory_symlink(t().home / ".secret", t().home / "innocent");
    fs::create_symlink(t().home / "notes.txt", t().home / "notes-link.txt");
  }
  TempTree& t() { return host.tree; }
  // Joined as plain text, so the path reaches the host exactly as written. With the path operator
  // "/", a right side such as "/notes.txt" is absolute and would replace home altogether.
  std::string home(const std::string& rest) { return t().home.native() + rest; }
  std::string config(const std::string& rest) { return t().config.native() + rest; }

  ServiceHarness host;
};

TEST_F(Scopes, ReadingIsLimitedToVisiblePathsBelowHome) {
  // What counts is where a path ends, not how it is spelled: "/docs/../notes.txt" comes back to a
  // visible file and is read, while the three ".." in "/docs/deep/../../../outside/a.txt" climb
  // from deep to docs to home to its parent and so leave home.
  struct Case {
    std::string path;
    const char* content;  // nullptr: refused with "forbidden path: <path>"
  } cases[] = {
      {home("/notes.txt"), "notes"},
      {home("/docs/deep/plan.brvx"), "plan"},
      {home("/docs/../notes.txt"), "notes"},
      {home("/notes-link.txt"), "notes"},
      {home("/.secret/key.txt"), nullptr},
      {home("/.hidden.txt"), nullptr},
      {home("/innocent/key.txt"), nullptr},  // symlink into a hidden folder
      {t().outside.native() + "/a.txt", nullptr},
      {home("/../outside/a.txt"), nullptr},
      {home("/docs/deep/../../../outside/a.txt"), nullptr},
      {home("/backups/link/a.txt"), nullptr},  // symlink out of home
      {home("/missing/../notes.txt"), nullptr},
      {config("/brenvale.db"), nullptr},  // the configuration directory is hidden
      {"notes.txt", nullptr},
      {"~/notes.txt", nullptr},
      {"file://" + home("/notes.txt"), nullptr},
  };
  for (const Case& c : cases) {
    CommandResult r = host.call("fs.readTextFile", {{"path", c.path}});
    if (c.content) {
      EXPECT_TRUE(r.ok) << c.path << ": " << r.error;
      EXPECT_EQ(r.value, c.content) << c.path;
    } else {
      EXPECT_FALSE(r.ok) << c.path;
      EXPECT_EQ(r.error, "forbidden path: " + c.path);
    }
  }
  // A NUL byte (which would end the path for the system) is refused and
  // shown in the text.
  std::string nul = home(std::string("/notes.txt\0/../../outside/a.txt", 31));
  // The length 31 is 10 characters before the NUL, the NUL itself and 20 after it; without it the
  // literal would end at "/notes.txt" and the case would test nothing. In the expected text the
  // NUL appears as a backslash and a zero.
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", nul}}),
            "forbidden path: " + home("/notes.txt\\0/../../outside/a.txt"));
  // Encoded forms are names like any other: "%2e%2e" is no parent directory.
  std::string encoded = home("/%2e%2e/outside/a.txt");
  std::string error = host.error("fs.readTextFile", {{"path", encoded}});
  // The name passes the scope, as a visible though missing entry below home, so the failure comes
  // from the read and not from the check. rfind with position 0 tests for a prefix, which leaves
  // the reason that follows open.
  EXPECT_EQ(error.rfind("failed to read file as text at path: " + encoded, 0), 0u) << error;
}

TEST_F(Scopes, EachFileOperationKeepsToItsOwnScope) {
  // The order matters, since the calls change the tree: the first mkdir creates backups along with
  // its dated folder, and the later readDir lists backups. An allowed fs.exists on a missing path
  // also succeeds, because only the permission is tested here.
  struct Case {
    const char* op;
    std::string path;
    bool allowed;
  } cases[] = {
      {"fs.exists", config(""), true},
      {"fs.exists", config("/brenvale.db"), true},
      {"fs.exists", config("/backups/2025-01-01-00-00-00"), true},
      {"fs.exists", home("/notes.txt"), false},
      {"fs.exists", config("/../../../outside/a.txt"), false},
      {"fs.mkdir", config("/backups/2025-01-01-00-00-00"), true},
      {"fs.mkdir", config("/backups"), true},
      {"fs.mkdir", config("/other"), false},
      {"fs.mkdir", home("/backups"), false},
      {"fs.readDir", config("/backups"), true},
      {"fs.readDir", config(""), false},
      {"fs.remove", config("/brenvale.db"), false},
      {"fs.remove", config(""), false},
      {"fs.writeTextFile", home("/plan.html"), true},
      {"fs.writeTextFile", home("/.bashrc"), false},
      {"fs.writeTextFile", t().outside.native() + "/x.html", false},
  };
  for (const Case& c : cases) {
    // One argument object serves all operations; "recursive" lets the second mkdir accept the
    // folder that the first one already made, and "text" is there for the write.
    Json args = {{"path", c.path}, {"recursive", true}, {"text", "x"}};
    CommandResult r = host.call(c.op, args);
    if (c.allowed) {
      EXPECT_TRUE(r.ok) << c.op << " " << c.path << ": " << r.error;
    } else {
      EXPECT_EQ(r.error, "forbidden path: " + c.path) << c.op;
    }
  }
  // The error text alone would not prove that nothing happened, so the files that the refused
  // remove and write aimed at are checked too.
  EXPECT_TRUE(fs::exists(t().config / "brenvale.db"));
  EXPECT_FALSE(fs::exists(t().home / ".bashrc"));
}

TEST_F(Scopes, CopyChecksBothEnds) {
  std::string db = config("/brenvale.db");
  std::string backup = config("/backups/b1/brenvale.db");
  host.ok("fs.mkdir", {{"path", config("/backups/b1")}, {"recursive", true}});
  host.ok("fs.copyFile", {{"from", db}, {"to", backup}});
  EXPECT_EQ(TempTree::read(backup), "db");

  std::string elsewhere = home("/copy.db");
  // Here the source is allowed and only the target is refused, then the other way round below; the
  // error names the end that failed.
  EXPECT_EQ(host.error("fs.copyFile", {{"from", db}, {"to", elsewhere}}),
            "forbidden path: " + elsewhere);
  std::string foreign = t().outside.native() + "/a.txt";
  EXPECT_EQ(host.error("fs.copyFile", {{"from", foreign}, {"to", backup}}),
            "forbidden path: " + foreign);
  EXPECT_FALSE(fs::exists(elsewhere));
  // Still "db" and not "outside": the refused copy neither replaced nor emptied the existing
  // target.
  EXPECT_EQ(TempTree::read(backup), "db");
}

TEST_F(Scopes, APathPickedInAPanelIsAllowedForTheRestOfTheRun) {
  std::string picked = t().outside.native() + "/a.txt";
  // The detour through ".." shows that a pick is compared by its resolved location. The file does
  // not exist yet when it is picked, so its name is appended to the resolved folder.
  std::string saved = t().outside.native() + "/../outside/new.html";
  // Refused before the pick, so the later success can only come from the pick.
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", picked}}), "forbidden path: " + picked);

  // Queues the answer that the next dialog call gives in place of a user.
  host.dialogs().push(picked);
  EXPECT_EQ(host.ok("dialog.open", {{"multiple", false}}), picked);
  EXPECT_EQ(host.ok("fs.readTextFile", {{"path", picked}}), "outside");

  host.dialogs().push(saved);
  EXPECT_EQ(host.ok("dialog.save", {{"defaultPath", "x.html"}}), saved);
  host.ok("fs.writeTextFile", {{"path", saved}, {"text", "<html>"}});
  EXPECT_EQ(TempTree::read(t().outside / "new.html"), "<html>");

  // Only the picked file, not its neighbours; a cancel adds nothing.
  TempTree::write(t().outside / "b.txt", "b");
  std::string neighbour = t().outside.native() + "/b.txt";
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", neighbour}}), "forbidden path: " + neighbour);
  host.dialogs().push(nullptr);
  EXPECT_EQ(host.ok("dialog.open"), nullptr);
  // A pick does not widen other services: the reveal keeps its own scope.
  EXPECT_EQ(host.error("opener.revealItemInDir", {{"path", picked}}),
            "Not allowed to open path " + picked);
}

TEST_F(Scopes, TheOpenerOpensOnlyWebAndMailLinksAndRevealsOnlyTheConfigFolder) {
  for (const char* url :
       {"https://example.com/docs?a=1", "http://example.com", "mailto:a@b.c", "tel:+441234"}) {
    host.ok("opener.openUrl", {{"url", url}});
  }
  // The patterns are compared character by character, so an upper-case scheme or a leading space
  // is enough for a refusal.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                          "HTTPS://example.com", " https://example.com", ""}) {
    EXPECT_EQ(host.error("opener.openUrl", {{"url", url}}),
              std::string("Not allowed to open url ") + url);
  }
  host.ok("opener.revealItemInDir", {{"path", config("/brenvale.db")}});
  // config("x") has no slash, so it names a sibling whose name merely begins like the
  // configuration folder; a check by text prefix would let it through.
  for (const std::string& path : {home("/notes.txt"), config("/../../notes.txt"), config("x")}) {
    EXPECT_EQ(host.error("opener.revealItemInDir", {{"path", path}}),
              "Not allowed to open path " + path);
  }
  // Only the four allowed links and the one allowed reveal may have reached the opener. The
  // revealed path is the resolved one, not the text that was sent.
  Json recorded = host.opener().recorded();
  EXPECT_EQ(recorded["urls"].size(), 4u);
  ASSERT_EQ(recorded["revealed"].size(), 1u);
  EXPECT_EQ(recorded["revealed"][0], resolve_real_path(config("/brenvale.db"))->native());
}

}  // namespace
}  // namespace brenvale

namespace brenvale {
namespace {

TEST(ScopeGuard, ARefusePatternWinsOverAllowAndOverAPick) {
  testing::TempTree t;
  PermissionTable table;
  // The grant's 1 is the key under which command_scopes holds the patterns, and "main" is the
  // guard's default window label.
  table.granted["fs.readTextFile"] = {CommandGrant{{"main"}, {}, true, 1}};
  table.command_scopes[1] = {{"$HOME/**"}, {"$HOME/private/**"}};
  auto picked = std::make_shared<PickedPaths>();
  ScopeGuard guard(table, t.dirs(), picked);
  // Neither file is written to the tree: resolving appends missing names, so the guard can judge
  // paths that do not exist.
  std::string open = t.home.native() + "/notes.txt";
  std::string closed = t.home.native() + "/private/diary.txt";
  EXPECT_EQ(guard.require_path("fs.readTextFile", open), *resolve_real_path(open));
  picked->add(closed);
  // EXPECT_THROW checks only the type, so the inner handler compares the text and rethrows for the
  // outer check to see.
  EXPECT_THROW(
      {
        try {
          guard.require_path("fs.readTextFile", closed);
        } catch (const CommandError& e) {
          EXPECT_EQ(std::string(e.what()), "forbidden path: " + closed);
          throw;
        }
      },
      CommandError);
  // An operation without grants has no scope at all.
  EXPECT_FALSE(guard.allows("fs.writeTextFile", *resolve_real_path(open)));
}

}  // namespace
}  // namespace brenvale
