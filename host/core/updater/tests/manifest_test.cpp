#include "core/updater/manifest.h"

#include <gtest/gtest.h>

#include "core/updater/semver.h"

namespace brenvale::updater {
namespace {

TEST(SemVer, ParsesOnlySemanticVersions) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"0.3.2", true},
      {"v1.0.0", true},
      {"1.2.3-beta.1", true},
      {"1.2.3+build.9", true},
      {"1.2.3-rc.1+b", true},
      {"1.2", false},
      {"1.2.3.4", false},
      {"01.2.3", false},
      {"1.2.3-", false},
      {"1.2.3-01", false},
      {"", false},
      {"one.two.three", false},
      {" 1.2.3", false},
      {"1.2.3-beta..1", false},
      {"99999999999999999999.0.0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_semver(c.text).has_value(), c.valid) << c.text;
}

TEST(SemVer, OrdersByPrecedence) {
  // Each is lower than the next.
  const char* ascending[] = {"0.3.1",        "0.3.2-alpha",   "0.3.2-alpha.1", "0.3.2-alpha.beta",
                             "0.3.2-beta.2", "0.3.2-beta.11", "0.3.2-rc.1",    "0.3.2",
                             "0.3.10",       "0.4.0",         "1.0.0"};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    auto a = *parse_semver(ascending[i]);
    auto b = *parse_semver(ascending[i + 1]);
    EXPECT_TRUE(a < b) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_FALSE(b < a) << ascending[i + 1] << " < " << ascending[i];
  }
  EXPECT_EQ(compare(*parse_semver("1.0.0+a"), *parse_semver("1.0.0+b")),
            std::strong_ordering::equal);
}

TEST(Manifest, ValidFormsAndTheTextsOfInvalidOnes) {
  struct Case {
    const char* name;
    const char* body;
    const char* error;  // null: valid
  };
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
      EXPECT_NO_THROW(parse_manifest(c.body)) << c.name;
      continue;
    }
    try {
      parse_manifest(c.body);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const UpdateError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
}

TEST(Manifest, PackageForThisPlatform) {
  auto m = parse_manifest(R"({"version":"1.0.0","platforms":{
      "darwin-x86_64":{"url":"https://x/mac.tgz","signature":"m"},
      "linux-x86_64":{"url":"https://x/linux.tgz","signature":"l"}}})");
  EXPECT_EQ(package_for(m, "linux-x86_64").url, "https://x/linux.tgz");
  try {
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
