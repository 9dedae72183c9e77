// Everything about the application that is fixed when it is built, in one
// record assembled once at start-up (on the context thread) and read-only
// afterwards.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/permission_table.h"
#include "config/semver.h"
#include "config/window_icon.h"
#include "config/window_settings.h"
#include "core/embedded/embedded_files.h"

namespace brenvale::config {

struct AppIdentity {
  std::string product_name;
  std::string version;  // a semantic version, parsed when the context is built
  std::string identifier;
  std::string description;
  std::string package_name;
};

struct BuildSettings {
  std::string frontend_dist = "../dist";  // relative to host/
};

struct PackagingSettings {
  std::vector<std::string> icons;
};

struct SecuritySettings {
  std::optional<std::string> content_security_policy;  // none is added
  bool page_isolation = false;
  std::vector<std::string> asset_protocol_scope;  // local files by path: off
  bool bridge_globals = false;                    // the page brings its own bindings
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // https only, tried in order
  std::string pubkey;                  // base64 of the minisign public key file
};

struct ServiceSettings {
  UpdaterSettings updater;
};

struct AppConfig {
  AppIdentity identity;
  std::vector<WindowSettings> windows;
  BuildSettings build;
  PackagingSettings packaging;
  SecuritySettings security;
  ServiceSettings services;
};

struct PackageInfo {
  std::string product_name;
  SemVer version;
  std::string description;
  std::string package_name;
};

struct AppContext {
  AppConfig config;
  PackageInfo package;
  WindowIcon default_window_icon;
  const PermissionTable* permissions = nullptr;
  const EmbeddedFileTable* embedded_files = nullptr;

  const WindowSettings& main_window() const { return config.windows.front(); }
};

class AppContextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The identity compiled into this build (config/app_identity.h).
AppIdentity shipped_identity();
UpdaterSettings shipped_updater_settings();

// Assembles the context of this build. Throws AppContextError when the
// compiled-in configuration is unusable (a version that is not semver).
AppContext build_app_context();

// The same around a given identity (tests use it for a broken version).
AppContext build_app_context(const AppIdentity& identity);

}  // namespace brenvale::config
