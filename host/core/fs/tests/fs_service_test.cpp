/*
 * Runs the file commands through ServiceHarness, as the page would call them, and checks both
 * results and exact error texts, including Linux errno numbers. Files are prepared and inspected
 * directly through TempTree and std::filesystem, so a fault in the service cannot hide itself in
 * the check. The UTF-8 helpers are tested on their own, without the harness.
 */
#include "core/fs/fs_service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/fs/utf8.h"
#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using testing::ServiceHarness;
using testing::TempTree;

// Sorted because directory order is unspecified and callers compare with a fixed list. Dot files
// are included, so a leftover temporary file would show up.
std::vector<std::string> entries_of(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each test, so every test has its own harness and file tree.
// `rest` is appended as is and needs its own leading slash; backups("") is the directory itself.
class FileService : public ::testing::Test {
 protected:
  TempTree& t() { return host.tree; }
  std::string home(const std::string& rest) { return t().home.native() + rest; }
  std::string backups(const std::string& rest) { return t().config.native() + "/backups" + rest; }
  ServiceHarness host;
};

TEST_F(FileService, ExistsTellsFilesFromNothing) {
  TempTree::write(t().config / "brenvale.db", "db");
  EXPECT_EQ(host.ok("fs.exists", {{"path", t().config.native() + "/brenvale.db"}}), true);
  EXPECT_EQ(host.ok("fs.exists", {{"path", t().config.native() + "/brenvale.db-wal"}}), false);
  EXPECT_EQ(host.ok("fs.exists", {{"path", t().config.native()}}), true);
  // A missing argument is an error, unlike a missing file, which is simply false.
  EXPECT_EQ(host.error("fs.exists", Json::object()), "invalid args `path`: expected a string");
}

TEST_F(FileService, MkdirCreatesParentsAndToleratesAnExistingDirectoryWhenRecursive) {
  std::string deep = backups("/2025-01-31-14-05-09");
  host.ok("fs.mkdir", {{"path", deep}, {"recursive", true}});
  EXPECT_TRUE(fs::is_directory(deep));
  host.ok("fs.mkdir", {{"path", deep}, {"recursive", true}});
  // `recursive` is left out and defaults to false, so the directory that was accepted a moment ago
  // is now an error. The next call fails because the parent "a" does not exist and is not created.
  EXPECT_EQ(host.error("fs.mkdir", {{"path", deep}}), "File exists (os error 17)");
  EXPECT_EQ(host.error("fs.mkdir", {{"path", backups("/a/b")}}),
            "No such file or directory (os error 2)");
}

TEST_F(FileService, CopyReplacesTheTargetAndReportsFailuresWithBothPaths) {
  // The explicit length of 9 keeps the leading NUL; as a C string the content would be empty.
  TempTree::write(t().config / "brenvale.db", std::string("\0\1binary\xff", 9));
  fs::create_directories(t().config / "backups/b");
  std::string from = t().config.native() + "/brenvale.db";
  std::string to = backups("/b/brenvale.db");
  // The old content is 24 bytes against 9 new ones, so a copy that did not truncate would leave a
  // tail behind.
  TempTree::write(to, "older and longer content");
  host.ok("fs.copyFile", {{"from", from}, {"to", to}});
  EXPECT_EQ(TempTree::read(to), std::string("\0\1binary\xff", 9));

  std::string missing = t().config.native() + "/brenvale.db-wal";
  EXPECT_EQ(host.error("fs.copyFile", {{"from", missing}, {"to", to}}),
            "failed to copy file from path: " + missing + ", to path: " + to +
                " with error: No such file or directory (os error 2)");
  // Onto itself: refused, and the file survives.
  std::string error = host.error("fs.copyFile", {{"from", from}, {"to", from}});
  // rfind with position 0 tests for a prefix. The rest of the message is left open because its
  // error code is the library's choice.
  EXPECT_EQ(error.rfind("failed to copy file from path: " + from, 0), 0u) << error;
  EXPECT_EQ(TempTree::read(from), std::string("\0\1binary\xff", 9));
}

TEST_F(FileService, ReadDirListsEntriesWithoutFollowingLinks) {
  fs::create_directories(t().config / "backups/2025-01-01-00-00-00");
  TempTree::write(t().config / "backups/note.txt", "x");
  fs::create_directory_symlink(t().outside, t().config / "backups/link");
  Json listed = host.ok("fs.readDir", {{"path", backups("")}});
  std::vector<Json> entries(listed.begin(), listed.end());
  std::sort(entries.begin(), entries.end(),
            [](const Json& a, const Json& b) { return a["name"] < b["name"]; });
  // The link points to a directory, yet isDirectory is false: the flags describe the link itself.
  EXPECT_EQ(Json(entries), Json::parse(R"([
    {"name": "2025-01-01-00-00-00", "isDirectory": true, "isFile": false, "isSymlink": false},
    {"name": "link", "isDirectory": false, "isFile": false, "isSymlink": true},
    {"name": "note.txt", "isDirectory": false, "isFile": true, "isSymlink": false}])"));

  std::string missing = backups("/nothing");
  EXPECT_EQ(host.error("fs.readDir", {{"path", missing}}),
            "failed to read directory at path: " + missing +
                " with error: No such file or directory (os error 2)");
}

TEST_F(FileService, RemoveDeletesTreesButNeverFollowsALinkOutOfScope) {
  TempTree::write(t().config / "backups/old/brenvale.db", "db");
  TempTree::write(t().outside / "precious.txt", "keep me");
  // Two ways out of scope are laid: a link inside the tree to be deleted, and a link that is
  // itself the path to remove. In both cases the link must go and precious.txt must stay.
  fs::create_directory_symlink(t().outside, t().config / "backups/old/escape");
  fs::create_directory_symlink(t().outside, t().config / "backups/link");

  // "old" still holds a file and a link, so removing it without `recursive` has to fail and leave
  // them for the next call.
  EXPECT_EQ(host.error("fs.remove", {{"path", backups("/old")}}),
            "Directory not empty (os error 39)");
  host.ok("fs.remove", {{"path", backups("/old")}, {"recursive", true}});
  host.ok("fs.remove", {{"path", backups("/link")}, {"recursive", true}});
  EXPECT_EQ(entries_of(t().config / "backups"), std::vector<std::string>{});
  EXPECT_EQ(TempTree::read(t().outside / "precious.txt"), "keep me");
  // Removing the same path twice is an error even with `recursive`, not a silent success.
  EXPECT_EQ(host.error("fs.remove", {{"path", backups("/old")}, {"recursive", true}}),
            "No such file or directory (os error 2)");
}

TEST_F(FileService, ReadTextFileDecodesUtf8AndReplacesBrokenBytes) {
  // The byte-order mark and the valid "\xC3\xAB" must pass unchanged. "\xFF" can never occur in
  // UTF-8, and "\xC3" lacks its second byte because a newline follows, so each becomes one U+FFFD,
  // written "\xEF\xBF\xBD".
  TempTree::write(t().home / "roster.csv", "\xEF\xBB\xBFName,Team\nZo\xC3\xAB,A\n\xFF\xC3\n");
  EXPECT_EQ(host.ok("fs.readTextFile", {{"path", home("/roster.csv")}}),
            "\xEF\xBB\xBFName,Team\nZo\xC3\xAB,A\n\xEF\xBF\xBD\xEF\xBF\xBD\n");
  std::string missing = home("/none.csv");
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", missing}}),
            "failed to read file as text at path: " + missing +
                " with error: No such file or directory (os error 2)");
  fs::create_directories(t().home / "folder");
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", home("/folder")}}),
            "failed to read file as text at path: " + home("/folder") +
                " with error: Is a directory (os error 21)");
}

// A pipe or device picked in a panel, or a huge file, is refused at once
// instead of holding the worker (and the page's import) forever.
TEST_F(FileService, ReadTextFileRefusesPipesAndHugeFiles) {
  const fs::path pipe = t().home / "pipe.csv";
  // Nothing ever opens this pipe for writing, so a blocking open would hang the test rather than
  // fail it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", home("/pipe.csv")}}),
            "failed to read file as text at path: " + home("/pipe.csv") +
                " with error: Invalid argument (os error 22)");

  const fs::path huge = t().home / "huge.brvx";
  TempTree::write(huge, "");
  // One byte over the limit, 67108865, which is refused from the reported size before any read.
  fs::resize_file(huge, (64u << 20) + 1);  // sparse: costs no disk
  EXPECT_EQ(host.error("fs.readTextFile", {{"path", home("/huge.brvx")}}),
            "failed to read file as text at path: " + home("/huge.brvx") +
                " with error: File too large (os error 27)");
}

TEST(Utf8, ReplacesEachMaximalBrokenSequenceOnce) {
  struct Case {
    // std::string keeps the NUL in "a\0b". Some literals below are split in two because a hex
    // escape takes in every hex digit after it, so "\xFF" followed directly by "0123" would be
    // read as one number.
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // €
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // an emoji
      {"\xE2\x82", "\xEF\xBF\xBD"},              // cut short: one replacement
      {"\xE2\x82x", "\xEF\xBF\xBDx"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\x80z", "\xEF\xBF\xBDz"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      // Broken and whole sequences between runs of ASCII longer than a word.
      {"0123456789abcdef\xFF"
       "0123456789",
       "0123456789abcdef\xEF\xBF\xBD"
       "0123456789"},
      {"0123456789\xC3\xAB"
       "0123456789\xE2\x82",
       "0123456789\xC3\xAB"
       "0123456789\xEF\xBF\xBD"},
      {"01234567\x80", "01234567\xEF\xBF\xBD"},
  };
  // "\xE2\x82" begins a valid three-byte character, so it is replaced once as a whole. In
  // "\xED\xA0\x80" the second byte may not follow "\xED", so no two bytes belong together and each
  // gets its own replacement, three in all. "\xF4\x90\x80\x80" lies above U+10FFFF and gives four
  // in the same way.
  for (const Case& c : cases) {
    EXPECT_EQ(to_valid_utf8(c.in), c.out) << Json(c.out).dump();
    EXPECT_EQ(into_valid_utf8(c.in), c.out) << Json(c.out).dump();
    // Input is valid exactly when conversion leaves it unchanged, so the three functions are held
    // to one definition.
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out) << Json(c.out).dump();
  }
}

TEST_F(FileService, WriteTextFileCreatesOrReplacesWithExactlyTheText) {
  std::string path = home("/plan.html");
  host.ok("fs.writeTextFile", {{"path", path}, {"text", "Zo\xC3\xAB"}});
  EXPECT_EQ(TempTree::read(path), "Zo\xC3\xAB");  // UTF-8, no byte-order mark

  ::chmod(path.c_str(), 0640);
  // Replacing renames a newly created file over the old one, so the 0640 set above survives only
  // if the service copies the bits across.
  host.ok("fs.writeTextFile", {{"path", path}, {"text", "second"}});
  EXPECT_EQ(TempTree::read(path), "second");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Besides the tree's own .config there is just the written file: no temporary one is left beside
  // it.
  EXPECT_EQ(entries_of(t().home), (std::vector<std::string>{".config", "plan.html"}));

  // Through a symlink: the target is written and the link stays.
  fs::create_directories(t().home / "real");
  fs::create_symlink(t().home / "real/out.txt", t().home / "out-link.txt");
  host.ok("fs.writeTextFile", {{"path", home("/out-link.txt")}, {"text", "via link"}});
  EXPECT_TRUE(fs::is_symlink(t().home / "out-link.txt"));
  EXPECT_EQ(TempTree::read(t().home / "real/out.txt"), "via link");

  // The temporary file is created next to the target, so a missing parent already fails there with
  // ENOENT.
  std::string nowhere = home("/missing/plan.html");
  EXPECT_EQ(host.error("fs.writeTextFile", {{"path", nowhere}, {"text", "x"}}),
            "failed to write bytes to file at path: " + nowhere +
                " with error: No such file or directory (os error 2)");
  std::string folder = home("/real");
  EXPECT_EQ(host.error("fs.writeTextFile", {{"path", folder}, {"text", "x"}}),
            "failed to write bytes to file at path: " + folder +
                " with error: Is a directory (os error 21)");
}

TEST_F(FileService, AFailedWriteLeavesTheOldFileWholeAndNoLeftovers) {
  std::string path = home("/planner.brvx");
  TempTree::write(path, "the old planner");
  // Make the write itself fail half-way: the file-size limit stops it.
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process. With it ignored,
  // write returns EFBIG instead, the "os error 27" expected below.
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Of the 100000 bytes the first 4096 fit, so the first write is short and the next one fails,
  // with the temporary file partly written. Lowering just the soft limit allows it to be raised
  // again.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // `call` returns the result without judging it. The limit and the signal handler apply to the
  // whole process, so both are restored before any check on the result runs.
  CommandResult r =
      host.call("fs.writeTextFile", {{"path", path}, {"text", std::string(100000, 'x')}});
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "failed to write bytes to file at path: " + path +
                         " with error: File too large (os error 27)");
  // The failure came before the rename, so the target was never touched.
  EXPECT_EQ(TempTree::read(path), "the old planner");
  EXPECT_EQ(entries_of(t().home), (std::vector<std::string>{".config", "planner.brvx"}));
}

}  // namespace
}  // namespace brenvale
