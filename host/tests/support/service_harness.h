// Test support: a fresh directory tree standing for the home and the
// application configuration directories, and the real services behind the
// real bridge and permission table, called as the page calls them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "core/bridge/bridge.h"
#include "core/services.h"
#include "tests/support/temp_dir.h"

namespace brenvale::testing {

namespace fs = std::filesystem;

// root/home               the home directory
// root/home/.config/app   the configuration directory (hidden, as on a real system)
// root/outside            a directory outside both
struct TempTree {
  TempDir dir;
  fs::path root = dir.path();
  fs::path home = root / "home";
  fs::path config = home / ".config" / "app";
  fs::path outside = root / "outside";

  TempTree() {
    fs::create_directories(config);
    fs::create_directories(outside);
  }

  AppDirs dirs() const { return AppDirs{config, home}; }

  static void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

class ServiceHarness {
 public:
  ServiceHarness()
      : dialogs_(std::make_shared<ScriptedDialogs>()),
        opener_(std::make_shared<RecordingOpener>()),
        services_(make_parts()),
        pool_(1),
        bridge_(services_.commands(), services_.policy(), pool_, [](auto f) { f(); }) {}

  CommandResult call(const std::string& op, const Json& args = Json::object(),
                     const Caller& caller = Caller{}) {
    return bridge_.call_now(caller, op, args);
  }
  // The result of a call that must succeed.
  Json ok(const std::string& op, const Json& args = Json::object()) {
    CommandResult r = call(op, args);
    EXPECT_TRUE(r.ok) << op << " " << args.dump() << " failed: " << r.error;
    return r.value;
  }
  // The error text of a call that must fail.
  std::string error(const std::string& op, const Json& args = Json::object()) {
    CommandResult r = call(op, args);
    EXPECT_FALSE(r.ok) << op << " " << args.dump() << " succeeded: " << r.value.dump();
    return r.error;
  }

  TempTree tree;
  ScriptedDialogs& dialogs() { return *dialogs_; }
  RecordingOpener& opener() { return *opener_; }
  Services& services() { return services_; }

 private:
  ServiceParts make_parts() {
    ServiceParts parts;
    parts.dirs = tree.dirs();
    parts.dialogs = dialogs_;
    parts.opener = opener_;
    return parts;
  }

  std::shared_ptr<ScriptedDialogs> dialogs_;
  std::shared_ptr<RecordingOpener> opener_;
  Services services_;
  WorkerPool pool_;
  Bridge bridge_;
};

}  // namespace brenvale::testing
