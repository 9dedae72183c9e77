// Test-only update and restart services of the dev host.
//
// `--updater-config FILE` names a JSON file that plugs a real update service
// into the dev host, pointed at endpoints the test runs itself:
//
//   {"endpoints": ["https://127.0.0.1:<port>/latest.json", ...],
//    "pubkey": "<base64 of a minisign public-key file>",
//    "caFile": "/path/ca.pem",           certificate authorities to trust instead of the system's
//    "installPath": "/path/brenvale"}    the file an install replaces (never the dev host itself)
//
// Only https:// endpoints are accepted, and certificates are verified against
// the given authorities. Without the option every updater operation answers
// "updates are not available in this build".
//
// A restart is recorded instead of carried out (`GET /test/relaunches`).
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/bridge/channel.h"
#include "core/bridge/command.h"
#include "core/updater/updater_service.h"

namespace brenvale::devhost {

struct TestUpdaterConfig {
  updater::UpdaterConfig updater;
  std::filesystem::path ca_file;
};

// Reads and checks the file; throws std::runtime_error naming what is wrong.
TestUpdaterConfig read_test_updater_config(const std::filesystem::path& file);

std::shared_ptr<updater::Updater> make_test_updater(TestUpdaterConfig config,
                                                    std::shared_ptr<ChannelSender> channels);

// process.relaunch counted, nothing restarted.
class RecordingProcess {
 public:
  void register_commands(CommandRegistry& registry);
  int relaunches() const { return relaunches_.load(); }

 private:
  std::atomic<int> relaunches_{0};
};

}  // namespace brenvale::devhost
