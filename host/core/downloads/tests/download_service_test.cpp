/*
 * Runs the download command through the service harness against a temporary home folder and checks
 * both the answer and the bytes on disk. The cases cover a taken name, binary contents, the
 * fallback to the home folder and refused arguments. The reveal command is called as well, because
 * saving a file is what grants the right to show it.
 */
#include "core/downloads/download_service.h"

#include <gtest/gtest.h>

#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using testing::ServiceHarness;
using testing::TempTree;

TEST(DownloadService, SavesTextAndBytesInTheDownloadFolderWithoutReplacingAFile) {
  ServiceHarness host;
  const fs::path downloads = host.tree.home / "Downloads";
  fs::create_directories(downloads);
  // Takes the suggested name beforehand, so the save below has to move on to " (1)" and leave
  // these contents alone.
  TempTree::write(downloads / "capacity-plan-Q3.csv", "older");

  Json csv = host.ok("downloads.save", {{"name", "capacity-plan-Q3.csv"}, {"text", "Member\nÆsa"}});
  EXPECT_EQ(csv, (Json{{"path", (downloads / "capacity-plan-Q3 (1).csv").native()},
                       {"name", "capacity-plan-Q3 (1).csv"},
                       {"folder", downloads.native()}}));
  EXPECT_EQ(TempTree::read(downloads / "capacity-plan-Q3.csv"), "older");
  EXPECT_EQ(TempTree::read(downloads / "capacity-plan-Q3 (1).csv"), "Member\nÆsa");

  // "%PDF-\0\xff" in base64; a name with a separator stays one file in the folder.
  Json pdf = host.ok("downloads.save",
                     {{"name", "capacity-plan-R&D / Ops.pdf"}, {"base64", "JVBERi0A/w=="}});
  EXPECT_EQ(pdf["name"], "capacity-plan-R&D _ Ops.pdf");
  // The length is given because the bytes hold a NUL; read as a plain C string the expected value
  // would end after the five characters "%PDF-".
  EXPECT_EQ(TempTree::read(downloads / "capacity-plan-R&D _ Ops.pdf"),
            std::string("%PDF-\0\xff", 7));

  // The saved file, and only it, may be shown in the file manager.
  host.ok("opener.revealItemInDir", {{"paths", Json::array({pdf["path"]})}});
  const std::string neighbour = (downloads / "capacity-plan-Q3.csv").native();
  EXPECT_EQ(host.error("opener.revealItemInDir", {{"paths", Json::array({neighbour})}}),
            "Not allowed to open path " + neighbour);
}

TEST(DownloadService, WithoutADownloadsFolderTheHomeTakesTheFile) {
  ServiceHarness host;
  // No "Downloads" folder was made in this tree, so the file lands in the home folder itself.
  Json saved = host.ok("downloads.save", {{"name", "plan.csv"}, {"text", "a"}});
  EXPECT_EQ(saved["folder"], host.tree.home.native());
  EXPECT_EQ(TempTree::read(host.tree.home / "plan.csv"), "a");
  // A configured folder wins over the home folder.
  EXPECT_EQ(download_folder(AppDirs{std::nullopt, "/home/ada", fs::path("/data/dl")}), "/data/dl");
}

TEST(DownloadService, RefusesArgumentsItCannotSave) {
  ServiceHarness host;
  EXPECT_EQ(host.error("downloads.save", {{"name", "a.pdf"}, {"base64", "not base64!"}}),
            "invalid args `base64`: expected base64 text");
  EXPECT_EQ(host.error("downloads.save", {{"name", "a.pdf"}}),
            "invalid args: expected `text` or `base64`");
  EXPECT_EQ(host.error("downloads.save", {{"text", "a"}}),
            "invalid args `name`: expected a string");
  // The arguments are refused before a file is created, so not even an empty one remains.
  EXPECT_FALSE(fs::exists(host.tree.home / "a.pdf"));
}

}  // namespace
}  // namespace brenvale
