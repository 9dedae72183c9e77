/*
 * Checks which updater responses parse_manifest accepts, the exact error text for those it
 * refuses, and how package_for picks an entry. The texts are compared in full because UpdateError
 * messages are shown to the user unchanged, so rewording one in the parser means changing it here
 * too.
 */
#include "core/updater/manifest.h"

#include <gtest/gtest.h>

namespace brenvale::updater {
namespace {

TEST(Manifest, ValidFormsAndTheTextsOfInvalidOnes) {
  struct Case {
    const char* name;
    const char* body;
    const char* error;  // null: valid
  };
  // Parsing stops at the first problem, so each invalid body has one fault that is reached before
  // any other. The platform entry without a signature also pins the suffix that names the
  // platform, which a top-level package does not get.
  const Case cases[] = {
      {"one package for all", R"({"version":"1.0.0","url":"https://x/p.tgz","signature":"s"})",
       nullptr},
      {"per platform with notes and date",
       R"({"version":"1.0.0","notes":"n","pub_date":"2024-05-01T12:00:00.5+02:00",
           "platforms":{"linux-x86_64":{"url":"https://x/p.tgz","signature":"s"}}})",
       nullptr},
      {"not JSON", "<html>", "the updater response is not valid JSON"},
      {"not an object", "[]", "the updater response is not a JSON object"},
      {"no version", R"({"url":"https://x","signature":"s"})",
       "the `version` field was not set on the updater response"},
      {"bad version", R"({"version":"latest","url":"https://x","signature":"s"})",
       "the updater response's version is not a semantic version: latest"},
      {"v prefix", R"({"version":"v1.0.0","url":"https://x/p.tgz","signature":"s"})", nullptr},
      {"no url", R"({"version":"1.0.0","signature":"s"})",
       "the `url` field was not set on the updater response"},
      {"no signature", R"({"version":"1.0.0","url":"https://x"})",
       "the `signature` field was not set on the updater response"},
      {"platform entry without signature",
       R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"https://x"}}})",
       "the `signature` field was not set on the updater response for the platform "
       "`linux-x86_64`"},
      {"plain http package", R"({"version":"1.0.0","url":"http://x/p.tgz","signature":"s"})",
       "the update package address is not an https address: http://x/p.tgz"},
      {"bad date",
       R"({"version":"1.0.0","pub_date":"yesterday","url":"https://x","signature":"s"})",
       "the `pub_date` field of the updater response is not an RFC 3339 time: yesterday"},
      {"platforms not an object", R"({"version":"1.0.0","platforms":[]})",
       "the `platforms` field of the updater response is not an object"},
  };
  for (const auto& c : cases) {
    if (c.error == nullptr) {
      // A failed expectation does not end the test, so the remaining cases still run; the name
      // tells which one failed.
      EXPECT_NO_THROW(parse_manifest(c.body)) << c.name;
      continue;
    }
    try {
      parse_manifest(c.body);
      // Reached only when nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const UpdateError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
}

TEST(Manifest, PackageForThisPlatform) {
  // Two entries, so that the lookup has to choose by key and cannot pass by returning the only
  // one.
  auto m = parse_manifest(R"({"version":"1.0.0","platforms":{
      "darwin-x86_64":{"url":"https://x/mac.tgz","signature":"m"},
      "linux-x86_64":{"url":"https://x/linux.tgz","signature":"l"}}})");
  EXPECT_EQ(package_for(m, "linux-x86_64").url, "https://x/linux.tgz");
  try {
    // A key that is missing from the map must throw and not fall back to another platform's
    // package. The expected text contains the key that was asked for.
    package_for(m, "windows-x86_64");
    ADD_FAILURE();
  } catch (const UpdateError& e) {
    EXPECT_STREQ(e.what(),
                 "the platform `windows-x86_64` was not found in the updater response's "
                 "`platforms` object");
  }
}

}  // namespace
}  // namespace brenvale::updater
