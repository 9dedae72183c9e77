// The update service behind `updater.check` and `updater.downloadAndInstall`:
// offered updates are kept as handles (`rid`) for the life of the process;
// a download reports its progress on the page's channel, is verified
// against the configured public key and only then installed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "core/bridge/channel.h"
#include "core/bridge/command.h"
#include "core/updater/http_client.h"
#include "core/updater/update_check.h"

namespace brenvale::updater {

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;  // base64 of the minisign public-key file's text
  std::string current_version;
  std::string platform_key;
  std::filesystem::path executable;  // the installed application an install replaces
};

class Updater {
 public:
  // The configured version must parse (the application context already
  // checked it); throws std::invalid_argument otherwise.
  Updater(UpdaterConfig config, std::shared_ptr<HttpClient> http,
          std::shared_ptr<ChannelSender> channels);

  // null, or the offered update: rid, currentVersion, version, date, body, rawJson.
  Json check(const Json& args = {});
  // args: rid, and optionally channel for UpdateProgressEvent messages.
  Json download_and_install(const Json& args);

  // updater.check and updater.downloadAndInstall, on the worker pool.
  void register_commands(CommandRegistry& registry);

 private:
  UpdaterConfig config_;
  CheckInput check_input_;
  std::shared_ptr<HttpClient> http_;
  std::shared_ptr<ChannelSender> channels_;

  std::mutex mutex_;
  std::int64_t next_rid_ = 1;
  std::map<std::int64_t, OfferedUpdate> offered_;
  std::mutex install_mutex_;  // one install at a time
};

// The update service of the shipped application: the configured endpoints
// and key, the system's certificate authorities, this build's version and
// platform key.
std::shared_ptr<Updater> make_updater(const config::UpdaterSettings& settings,
                                      std::filesystem::path executable,
                                      std::shared_ptr<ChannelSender> channels);

}  // namespace brenvale::updater
