/*
 * Checks the assembled application context and the semantic version code beneath it. The
 * AppContext tests build the real context and compare it with literal values, decode the updater
 * key down to its bytes and sample pixels of the window icon. One of them feeds in broken versions
 * to see the build refuse them. The SemVer tests then cover parsing and ordering directly, without
 * a context.
 */
#include "config/app_context.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include "config/app_identity.h"

namespace brenvale::config {
namespace {

TEST(AppContext, CarriesTheShippedConfiguration) {
  AppContext context = build_app_context();
  EXPECT_EQ(context.config.identity.product_name, "Brenvale");
  EXPECT_EQ(context.config.identity.identifier, kIdentifier);
  EXPECT_EQ(context.package.version.to_string(), kVersion);
  EXPECT_EQ(context.package.product_name, "Brenvale");
  EXPECT_EQ(context.package.package_name, "brenvale");
  EXPECT_EQ(context.package.description, "A desktop app for team leaders to manage staff capacity");

  ASSERT_EQ(context.config.windows.size(), 1u);
  const WindowSettings& window = context.main_window();
  // The context's only window is a default-constructed WindowSettings, so these checks pin the
  // defaults of that type.
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.page, "index.html");
  EXPECT_EQ(window.title, "Brenvale by Tarnwick Ltd");
  EXPECT_FALSE(window.page_title_replaces_title);
  EXPECT_EQ(window.inner_size, (Size{1280, 800}));
  EXPECT_EQ(window.min_inner_size, (Size{900, 600}));
  EXPECT_FALSE(window.max_inner_size.has_value());
  EXPECT_TRUE(window.resizable && window.decorations && window.visible && window.focused);
  EXPECT_FALSE(window.fullscreen || window.maximized || window.centered);
  EXPECT_TRUE(window.web_view.javascript);
  EXPECT_FALSE(window.web_view.zoom_hotkeys);
  EXPECT_FALSE(window.web_view.private_browsing);

  EXPECT_FALSE(context.config.security.content_security_policy.has_value());
  EXPECT_TRUE(context.config.security.asset_protocol_scope.empty());
  EXPECT_EQ(
      context.config.packaging.icons,
      (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                "icons/icon.icns", "icons/icon.ico"}));
  ASSERT_NE(context.embedded_files, nullptr);
  // Comparing addresses works because permission_table() returns the same static object on each
  // call.
  ASSERT_EQ(context.permissions, &permission_table());
}

TEST(AppContext, UpdaterSettingsAreTwoHttpsEndpointsAndAMinisignPublicKey) {
  // The context is a temporary that ends with this statement, so the settings are held by value.
  const UpdaterSettings updater = build_app_context().config.services.updater;
  ASSERT_EQ(updater.endpoints.size(), 2u);
  EXPECT_TRUE(updater.endpoints[0].starts_with("https://"));
  EXPECT_TRUE(updater.endpoints[0].ends_with("/api/latest.json"));
  EXPECT_TRUE(updater.endpoints[1].starts_with("https://"));
  EXPECT_TRUE(updater.endpoints[1].ends_with("/releases/latest/download/latest.json"));

  // 152 base64 characters are 38 groups of four and decode to at most 114 bytes, so a buffer as
  // long as the encoded text is large enough.
  ASSERT_EQ(updater.pubkey.size(), 152u);
  std::string text(updater.pubkey.size(), '\0');
  std::size_t length = 0;
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(text.data()), text.size(),
                              updater.pubkey.data(), updater.pubkey.size(), nullptr, &length,
                              nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  // Drops the unused tail of the buffer; otherwise its zero bytes would end up in key_line below.
  text.resize(length);
  // A comment line, then the key line: base64 of "Ed" + key id (8) + key (32).
  auto newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_TRUE(text.starts_with("untrusted comment: "));
  std::string key_line = text.substr(newline + 1);
  // The decoder is given no characters to ignore and no end pointer, so a trailing newline would
  // make it fail.
  if (key_line.ends_with('\n')) key_line.pop_back();
  unsigned char key[64];
  ASSERT_EQ(sodium_base642bin(key, sizeof key, key_line.data(), key_line.size(), nullptr, &length,
                              nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  // 2 + 8 + 32 bytes, which also shows that nothing follows the key.
  EXPECT_EQ(length, 42u);
  EXPECT_EQ(key[0], 'E');
  EXPECT_EQ(key[1], 'd');
}

TEST(AppContext, DefaultWindowIconIsTheMarkAs32x32Rgba) {
  const WindowIcon icon = build_app_context().default_window_icon;
  ASSERT_EQ(icon.width, 32u);
  ASSERT_EQ(icon.height, 32u);
  // 32 x 32 pixels of four bytes each.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Rows run from the top with four bytes per pixel, alpha last: pixel(23, 24) starts at (24 * 32
  // + 23) * 4 = 3164.
  auto pixel = [&](int x, int y) { return &icon.rgba[static_cast<std::size_t>((y * 32 + x) * 4)]; };
  EXPECT_EQ(pixel(0, 0)[3], 0) << "the rounded square leaves the corner transparent";
  EXPECT_EQ(pixel(31, 31)[3], 0);
  EXPECT_EQ(pixel(16, 2)[3], 255) << "the square itself is opaque";
  // Warm white behind the mark, near the top left inside the square.
  EXPECT_GT(pixel(6, 6)[0], 240);
  // More red than blue is what makes the white a warm one.
  EXPECT_GT(pixel(6, 6)[0], pixel(6, 6)[2]);
  // The amber bar (right, tallest) near the bottom right.
  const unsigned char* amber = pixel(23, 24);
  EXPECT_GT(amber[0], 200);
  EXPECT_LT(amber[2], 60);
}

TEST(AppContext, AVersionThatIsNotSemverIsFatal) {
  AppIdentity identity = shipped_identity();
  for (const char* bad : {"", "0.3", "0.3.2.1", "v0.3.2", "01.3.2", "0.3.x", "0.3.2-"}) {
    identity.version = bad;
    EXPECT_THROW(build_app_context(identity), AppContextError) << bad;
  }
  // A version with both suffixes must still be accepted and come back unchanged, so the loop above
  // cannot pass merely because everything is refused.
  identity.version = "1.0.0-rc.1+build.5";
  EXPECT_EQ(build_app_context(identity).package.version.to_string(), "1.0.0-rc.1+build.5");
}

// The less obvious cases: "1.0.0-0.3.7" is valid because a lone zero is no leading zero, "1.2.-3"
// fails because cutting at the hyphen leaves "1.2." with an empty patch, and the last number is
// 2^64, one more than a 64-bit field holds.
TEST(SemVer, ParsesStrictly) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"0.3.2", true},          {"10.20.30", true},
      {"1.0.0-alpha", true},    {"1.0.0-alpha.1", true},
      {"1.0.0-0.3.7", true},    {"1.0.0+20130313144700", true},
      {"1.0.0-x-y-z.--", true}, {"1.2", false},
      {"1.2.3.4", false},       {"01.2.3", false},
      {"1.02.3", false},        {"1.2.03", false},
      {"1.2.3-01", false},      {"1.2.3-", false},
      {"1.2.3+", false},        {"1.2.3-a..b", false},
      {"1.2.3-a_b", false},     {" 1.2.3", false},
      {"1.2.-3", false},        {"18446744073709551616.0.0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_semver(c.text).has_value(), c.ok) << c.text;
}

TEST(SemVer, OrdersByPrecedence) {
  // Each is lower than the next (semver.org's own example, plus numbers).
  const char* ordered[] = {"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                           "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0",
                           "1.0.1",        "1.2.0",         "1.10.0",           "2.0.0"};
  // Only neighbours are compared, so a new version must be inserted at its proper rank. The twelve
  // entries give eleven pairs.
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    auto a = parse_semver(ordered[i]);
    auto b = parse_semver(ordered[i + 1]);
    // Stops here if either text fails to parse, since both are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(compare_semver(*a, *b), std::strong_ordering::less) << ordered[i];
    // The swapped call checks that the order is the same from both sides.
    EXPECT_EQ(compare_semver(*b, *a), std::strong_ordering::greater) << ordered[i];
  }
  // Versions that differ only in build metadata are equal in rank, though their texts differ.
  EXPECT_EQ(compare_semver(*parse_semver("1.0.0+a"), *parse_semver("1.0.0+b")),
            std::strong_ordering::equal);
}

}  // namespace
}  // namespace brenvale::config
