/*
 * Builds the AppContext record from compiled-in constants and tables. The overload without
 * arguments copies those constants into an AppIdentity and passes it to the other, which parses
 * the version before it fills anything in. The record is returned by value, but its permission and
 * embedded-file members only point at tables held elsewhere.
 */
#include "config/app_context.h"

#include "config/app_identity.h"
#include "config/updater_build_settings.h"

namespace brenvale::config {

AppIdentity shipped_identity() {
  return {std::string(kProductName), std::string(kVersion), std::string(kIdentifier),
          std::string(kDescription), std::string(kPackageName)};
}

UpdaterSettings shipped_updater_settings() {
  return {{std::string(build::kUpdaterEndpointSite), std::string(build::kUpdaterEndpointReleases)},
          std::string(build::kUpdaterPubkey)};
}

AppContext build_app_context(const AppIdentity& identity) {
  auto version = parse_semver(identity.version);
  if (!version) {
    throw AppContextError("invalid version \"" + identity.version + "\": not a semantic version");
  }
  AppContext context;
  context.config.identity = identity;
  // main_window() takes the front of this list, so it must not be empty.
  context.config.windows.push_back(WindowSettings{});
  context.config.packaging.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                    "icons/icon.icns", "icons/icon.ico"};
  context.config.services.updater = shipped_updater_settings();
  // The parsed version goes here; config.identity keeps the text as given.
  context.package = {identity.product_name, *version, identity.description, identity.package_name};
  context.default_window_icon = default_window_icon();
  context.permissions = &permission_table();
  context.embedded_files = &embedded_page_files();
  return context;
}

AppContext build_app_context() { return build_app_context(shipped_identity()); }

}  // namespace brenvale::config
