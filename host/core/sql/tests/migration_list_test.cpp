/*
 * Pins the embedded migrations from several sides: their order and names, their equality with the
 * files on disk, and their digests against a fixed table. The last test checks sha384 itself
 * against a known digest, so that a mismatch in the table points at a text and not at the hash
 * function. Adding a migration means extending the expected list in the first test.
 */
#include <gtest/gtest.h>

#include "core/sql/checksum.h"
#include "core/sql/embedded_migrations.h"
#include "core/sql/schema_migration.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

TEST(MigrationList, IsTheEightVersionsInOrderEachOfKindUp) {
  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {1, "create_initial_schema"}, {2, "seed_allocation_categories"},
      {3, "add_skill_categories"},  {4, "add_auto_fill"},
      {5, "add_time_off"},          {6, "add_category_kind"},
      {7, "add_projects"},          {8, "add_notes"},
  };
  const auto list = application_migrations();
  // The size is asserted first so that the loop cannot index past the end of the expected list.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].version, expected[i].first);
    EXPECT_EQ(list[i].description, expected[i].second);
    EXPECT_EQ(list[i].kind, MigrationKind::Up);
  }
}

// The checksums bind the shipped bytes, so the embedded text must be the file
// exactly, comments, blanks and final newline included.
TEST(MigrationList, EmbedsEachFileByteForByte) {
  const std::filesystem::path dir = std::filesystem::path(BRENVALE_SOURCE_DIR) / "host/migrations";
  // The count finds a file on disk that was not embedded, which the loop over the embedded files
  // below could not notice.
  std::size_t files_on_disk = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sql") ++files_on_disk;
  }
  const auto embedded = sql::embedded_migration_files();
  EXPECT_EQ(embedded.size(), files_on_disk) << "a migration file is not in migrations.cmake";
  for (const auto& file : embedded) {
    EXPECT_EQ(file.text, sql_test::read_bytes(dir / file.file_name)) << file.file_name;
  }
}

// Installed databases hold these checksums: a released migration's text can
// never change again, not even by a blank. A schema change is a new migration.
TEST(MigrationList, ReleasedTextsAreUnchanged) {
  const char* released[] = {
      "83ff727ef5aab751db5aef6b7c7dfb35a09a6b3e56cc6e50fc043147c19a0056eed3661645fc39a847090975bf15"
      "aa04",
      "f996c1250f3355ee71b2368ca45e47c7d06cd9688ebe4a71e39bbfa1f50606c99da54e015d0d94ab3187b04dcec0"
      "40ed",
      "10e4ba03b4e240b474ee04da0ae9518d3a06c5bd0b06e8096df70c5d9073b57ad21c536b7c5101bcd280c478479e"
      "e7c6",
      "16a9b3d49b8e9a8edef6a918f773c6c0d337d6f62bc6c6c0ebc52aabfe94ca92b3e1c4c0462ce453b1a76479a6eb"
      "2e5c",
      "f8242569651ddab9ac2f7fa6adb1f19614dee1a39b09f17438ed445514b7c6d302a41cdd0058a07f4b9e74904aeb"
      "cd5f",
      "01218698956a44aa72a5a64a6945e0cbb0916764d619d2f35953db501a705138edf6148a4498de9097f4f5e81216"
      "ff6a",
      "8da0d21bb47db2913babc932d1aa9a7069ef622868a7369e31f93ebb0505dc0e90aeee1ed1850e4f542bbafc2694"
      "023d",
      "6d8f6f8b4c7d6363a9bea36b912ec5d97b1f9808ae880c701e4f39398dac5bd3b2fb3731073427bbd2ca160381bb"
      "7f64",
  };
  const auto list = application_migrations();
  // The list may be longer than the table, so a new migration passes here before its digest is
  // added. The comparison goes by position, so inserting or swapping released migrations fails as
  // well as editing one.
  ASSERT_GE(list.size(), std::size(released));
  for (std::size_t i = 0; i < std::size(released); ++i) {
    std::string hex;
    for (const unsigned char byte : sql::sha384(list[i].sql)) {
      static constexpr char kDigits[] = "0123456789abcdef";
      // The high half of the byte comes first: 0x83 gives "8" and then "3". The 48 bytes of a
      // digest make 96 digits.
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 0xF];
    }
    EXPECT_EQ(hex, released[i]) << "migration " << list[i].version << " was edited";
  }
}

TEST(MigrationList, ChecksumIsSha384OfTheBytes) {
  const auto digest = sql::sha384("abc");
  static const unsigned char kExpected[] = {
      0xcb, 0x00, 0x75, 0x3f, 0x45, 0xa3, 0x5e, 0x8b, 0xb5, 0xa0, 0x3d, 0x69,
      0x9a, 0xc6, 0x50, 0x07, 0x27, 0x2c, 0x32, 0xab, 0x0e, 0xde, 0xd1, 0x63,
      0x1a, 0x8b, 0x60, 0x5a, 0x43, 0xff, 0x5b, 0xed, 0x80, 0x86, 0x07, 0x2b,
      0xa1, 0xe7, 0xcc, 0x23, 0x58, 0xba, 0xec, 0xa1, 0x34, 0xc8, 0x25, 0xa7};
  EXPECT_EQ(digest, std::vector<unsigned char>(std::begin(kExpected), std::end(kExpected)));
  // One trailing blank must change the digest, since the released texts are guarded against
  // exactly such small edits.
  EXPECT_NE(sql::sha384("abc "), digest);
}

}  // namespace
}  // namespace brenvale
