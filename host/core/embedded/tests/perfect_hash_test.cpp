/*
 * Checks the perfect hash from both ends: the layout that build_perfect_hash returns, and lookups
 * in a table built from such a layout. The first test recomputes each slot from the seed and
 * displacements alone; the second goes through EmbeddedFileTable::find with known and unknown
 * keys.
 */
#include "core/embedded/perfect_hash.h"

#include <gtest/gtest.h>

#include <set>

#include "core/embedded/tests/embedded_table_fixture.h"

namespace brenvale {
namespace {

// Gives n distinct keys in scattered order. 7919 and 100003 are both prime, so the remainders do
// not repeat for i below 100003; i = 13 gives 102947 % 100003 = 2944. They must be distinct
// because the builder throws on duplicates.
std::vector<std::string> generated_keys(std::size_t n) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < n; ++i) {
    keys.push_back("/assets/chunk-" + std::to_string(i * 7919 % 100003) + ".js");
  }
  return keys;
}

TEST(PerfectHash, EveryKeyGetsItsOwnSlotAndFindsItAgain) {
  const std::vector<std::vector<std::string>> key_sets = {
      {"/index.html"},
      {"/index.html", "/logo.svg", "/assets/index-BrYH-NfQ.js", "/assets/index-yaHndi78.css",
       "/assets/jspdf.es.min-CIYkLMsz.js", "/assets/html2canvas.esm-DXEQVQnt.js",
       "/assets/purify.es-BpVZ_uCt.js", "/assets/index.es-DE0u5r-z.js"},
      {"/a", "/b", "/ab", "/ba", "/", "/aa"},  // short, similar keys
      generated_keys(3000),
  };
  for (const auto& keys : key_sets) {
    PerfectHashLayout layout = build_perfect_hash(keys);
    ASSERT_EQ(layout.slot_of_key.size(), keys.size());
    EXPECT_GE(layout.slot_count, keys.size());
    // The table may be at most half empty: 3000 keys get between 3000 and 6000 slots.
    EXPECT_LE(layout.slot_count, keys.size() * 2);
    std::set<std::size_t> used;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::size_t slot =
          perfect_hash_slot(keys[i], layout.bucket_seed, layout.displacements, layout.slot_count);
      EXPECT_EQ(slot, layout.slot_of_key[i]) << keys[i];
      EXPECT_LT(slot, layout.slot_count);
      used.insert(slot);
    }
    EXPECT_EQ(used.size(), keys.size()) << "two keys share a slot";
  }
}

TEST(PerfectHash, TableFindsEveryKeyAndRejectsOthers) {
  std::map<std::string, std::string> files;
  for (const auto& key : generated_keys(200)) files[key] = "content of " + key;
  files["/index.html"] = "<!doctype html>";
  testing::OwnedTable owned(files);
  const EmbeddedFileTable& table = owned.table();
  for (const auto& [key, content] : files) {
    const EmbeddedFile* file = table.find(key);
    ASSERT_NE(file, nullptr) << key;
    EXPECT_EQ(file->key, key);
    EXPECT_EQ(decompress_embedded_file(*file), content);
  }
  // An unknown string can hash to an occupied slot too, so find has to compare the stored key.
  // These are near misses by case, prefix, suffix and missing slash.
  for (const char* other : {"", "/", "/index", "/index.htm", "/INDEX.HTML", "index.html",
                            "/assets/chunk-1.js.map", "/assets/chunk-x.js", "/index.html/"}) {
    EXPECT_EQ(table.find(other), nullptr) << other;
  }
}

TEST(PerfectHash, EmptySetAndDuplicates) {
  PerfectHashLayout empty = build_perfect_hash({});
  EXPECT_EQ(empty.slot_count, 0u);
  EXPECT_EQ(EmbeddedFileTable{}.find("/index.html"), nullptr);
  // Equal keys hash alike under any seed, so no layout could separate them.
  EXPECT_THROW(build_perfect_hash({"/a", "/b", "/a"}), std::invalid_argument);
}

}  // namespace
}  // namespace brenvale
