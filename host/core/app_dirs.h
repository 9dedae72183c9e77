// The directories the services work in: the per-user application
// configuration directory (database, backups, window state), the user's
// home directory (files the page reads and writes) and download folder. The app derives them from
// the platform; the dev host takes them from its command line.
#pragma once

#include <filesystem>
#include <optional>

namespace brenvale {

struct AppDirs {
  std::optional<std::filesystem::path> config_dir;  // none: "No App config path was found!"
  std::filesystem::path home_dir;
  // Where exports without a save panel go; none: the home's "Downloads", else the home.
  std::optional<std::filesystem::path> download_dir;
};

}  // namespace brenvale
