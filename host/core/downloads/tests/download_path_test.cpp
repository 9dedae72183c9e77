/*
 * Checks the name and path helpers without touching the disk. Names go through a table of
 * suggested and expected values, while free paths are searched against a set that stands in for
 * the folder. The set grows between the expectations, so their order matters.
 */
#include "core/downloads/download_path.h"

#include <gtest/gtest.h>

#include <set>

namespace brenvale {
namespace {

TEST(DownloadPath, SuggestedNamesBecomeOnePlainFileName) {
  struct Case {
    const char* suggested;
    const char* expected;
  } cases[] = {
      {"capacity-plan-Q3.csv", "capacity-plan-Q3.csv"},
      {"capacity-plan-R&D / Ops.pdf", "capacity-plan-R&D _ Ops.pdf"},
      {"../../.bashrc", "_.._.bashrc"},
      {".hidden.csv", "hidden.csv"},
      {"tab\there\n.csv", "tab_here_.csv"},
      {"back\\slash.csv", "back_slash.csv"},
      {"...", "download"},
      {"", "download"},
      {"trailing. ", "trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_download_name(c.suggested), c.expected) << c.suggested;
}

TEST(DownloadPath, NeverReplacesAFileThatIsThere) {
  std::set<std::filesystem::path> taken;
  // Captures the set by reference, so paths inserted later count as taken at the next call.
  auto exists = [&](const std::filesystem::path& p) { return taken.count(p) > 0; };
  const std::filesystem::path dir = "/home/u/Downloads";

  EXPECT_EQ(unique_download_path(dir, "plan.csv", exists), dir / "plan.csv");
  taken.insert(dir / "plan.csv");
  EXPECT_EQ(unique_download_path(dir, "plan.csv", exists), dir / "plan (1).csv");
  taken.insert(dir / "plan (1).csv");
  EXPECT_EQ(unique_download_path(dir, "plan.csv", exists), dir / "plan (2).csv");

  // Without an extension the number goes at the end; with several dots only the last part counts
  // as the extension, so "v1.2" stays whole.
  taken.insert(dir / "README");
  EXPECT_EQ(unique_download_path(dir, "README", exists), dir / "README (1)");
  taken.insert(dir / "capacity-plan-v1.2.pdf");
  EXPECT_EQ(unique_download_path(dir, "capacity-plan-v1.2.pdf", exists),
            dir / "capacity-plan-v1.2 (1).pdf");
}

}  // namespace
}  // namespace brenvale
