/*
 * Checks how a request becomes a file key. resolve_page_path asks a callback whether a candidate
 * exists, so a plain set can stand in for the table.
 */
#include "core/embedded/page_path.h"

#include <gtest/gtest.h>

#include <set>

namespace brenvale {
namespace {

TEST(PagePath, ResolvesInTheDocumentedOrder) {
  const std::set<std::string> files = {"/index.html", "/logo.svg",        "/assets/app.js",
                                       "/about.html", "/docs/index.html", "/a b.txt"};
  auto exists = [&](const std::string& k) { return files.count(k) > 0; };
  // "/about" finds "/about.html" and "/docs" finds "/docs/index.html". A malformed escape or an
  // encoded NUL ends at the shell, like any unknown route.
  struct Case {
    const char* request;
    const char* expected;
  } cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/logo.svg", "/logo.svg"},
      {"/logo.svg/", "/logo.svg"},
      {"/assets/app.js?v=1", "/assets/app.js"},
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/a%20b.txt", "/a b.txt"},
      {"/planner/42", "/index.html"},
      {"/assets/missing.js", "/index.html"},
      {"/bad%zzescape", "/index.html"},
      {"/nul%00.js", "/index.html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_page_path(c.request, exists), std::optional<std::string>(c.expected))
        << c.request;
  }
}

TEST(PagePath, NothingWhenTheShellIsMissing) {
  auto exists = [](const std::string&) { return false; };
  // The shell is also checked through `exists`, so even "/" yields nothing here.
  EXPECT_EQ(resolve_page_path("/", exists), std::nullopt);
}

}  // namespace
}  // namespace brenvale
