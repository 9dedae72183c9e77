// The page's bridge map (web/bridge/operations.ts) against the desktop's own
// services: every operation the page may call is registered by a service and
// granted to the page in the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "core/services.h"
#include "platform/platform_services.h"
#include "tests/support/temp_dir.h"

namespace brenvale::platform {
namespace {

// The keys at the start of a line inside `interface BridgeOperations { … }`.
std::vector<std::string> page_operations() {
  std::ifstream in(std::filesystem::path(BRENVALE_SOURCE_DIR) / "web/bridge/operations.ts");
  const std::regex key(R"(^  '([A-Za-z]+\.[A-Za-z]+)':)");
  std::vector<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("export interface BridgeOperations {")) {
      inside = true;
    } else if (inside && line.starts_with("}")) {
      break;
    } else if (std::smatch m; inside && std::regex_search(line, m, key)) {
      names.push_back(m[1]);
    }
  }
  return names;
}

TEST(PageOperations, AreRegisteredAndGrantedInTheDesktopBuild) {
  const std::vector<std::string> operations = page_operations();
  ASSERT_GE(operations.size(), 10U) << "the map's names were not found";
  ASSERT_NE(std::find(operations.begin(), operations.end(), "sql.execute"), operations.end());

  brenvale::testing::TempDir dir;
  const config::AppContext context = config::build_app_context();
  PlatformServices platform =
      make_platform_services(AppDirs{dir.path() / "config", dir.path()}, context, StartOptions{});
  // What the services registered themselves, before every other granted
  // operation is given a "not supported on this platform" stand-in.
  std::set<std::string> registered;
  Services services(platform.parts, [&](CommandRegistry& registry) {
    for (const std::string& name : registry.names()) registered.insert(name);
  });

  const Caller page;  // the main window, from the application's own page
  for (const std::string& op : operations) {
    EXPECT_TRUE(registered.contains(op)) << op << " is not registered by any service";
    EXPECT_EQ(services.policy().refuse(page, op, true), std::nullopt) << op;
  }
  services.shutdown();
}

}  // namespace
}  // namespace brenvale::platform
