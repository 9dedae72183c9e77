/*
 * Builds the dev host's updater from a checked JSON file and counts relaunch requests.
 * read_test_updater_config throws at the first problem, so a config it returns has passed all its
 * checks. make_test_updater then splits that config: the HTTP client gets the authorities file,
 * the Updater the rest. The version and platform key come from the application's identity, not
 * from the file.
 */
#include "devhost/test_updater.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "config/app_identity.h"
#include "core/updater/curl_http_client.h"
#include "core/updater/manifest.h"
#include "core/updater/minisign.h"

namespace brenvale::devhost {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void bad(const fs::path& file, const std::string& what) {
  throw std::runtime_error("the updater configuration " + file.string() + " " + what);
}

// Throws through bad unless the member is a non-empty string; file is needed only for the message.
std::string text_field(const Json& json, const char* key, const fs::path& file) {
  if (!json.contains(key) || !json[key].is_string() || json[key].get<std::string>().empty()) {
    bad(file, std::string("needs a text \"") + key + "\"");
  }
  return json[key].get<std::string>();
}

// Empty when the link cannot be read; the caller then skips its check against the running program.
fs::path own_executable() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
}

}  // namespace

TestUpdaterConfig read_test_updater_config(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) bad(file, "cannot be read");
  Json json = Json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) bad(file, "is not a JSON object");

  TestUpdaterConfig config;
  if (!json.contains("endpoints") || !json["endpoints"].is_array() || json["endpoints"].empty()) {
    bad(file, "needs a non-empty list \"endpoints\"");
  }
  for (const Json& endpoint : json["endpoints"]) {
    if (!endpoint.is_string() || endpoint.get<std::string>().rfind("https://", 0) != 0) {
      bad(file, "accepts only https:// endpoints, not " + endpoint.dump());
    }
    config.updater.endpoints.push_back(endpoint.get<std::string>());
  }

  config.updater.pubkey = text_field(json, "pubkey", file);
  try {
    // Called only for the exception it throws on an unusable key; the parsed result is not kept.
    updater::parse_public_key_setting(config.updater.pubkey);
  } catch (const std::exception& error) {
    bad(file, std::string("has an unusable \"pubkey\": ") + error.what());
  }

  config.ca_file = fs::absolute(text_field(json, "caFile", file));
  std::error_code ec;
  if (!fs::is_regular_file(config.ca_file, ec)) bad(file, "names no \"caFile\" that exists");

  config.updater.executable = fs::absolute(text_field(json, "installPath", file));
  const fs::path self = own_executable();
  // Compares the files themselves rather than their names, so a link to the running program is
  // caught too. An error counts as not equivalent, which lets an installPath that does not exist
  // pass.
  if (!self.empty() && fs::equivalent(config.updater.executable, self, ec)) {
    bad(file, "must not name the dev host itself as \"installPath\"");
  }

  config.updater.current_version = std::string(config::kVersion);
  config.updater.platform_key = std::string(config::kPlatformKey);
  return config;
}

std::shared_ptr<updater::Updater> make_test_updater(TestUpdaterConfig config,
                                                    std::shared_ptr<ChannelSender> channels) {
  auto http = std::make_shared<updater::CurlHttpClient>(updater::CurlOptions{
      .ca_file = config.ca_file,
      .user_agent = std::string(config::kProductName) + "-devhost/" + std::string(config::kVersion),
  });
  return std::make_shared<updater::Updater>(std::move(config.updater), std::move(http),
                                            std::move(channels));
}

// The command captures this, so the object must live as long as the registry can run it. The null
// result makes the call succeed although nothing restarts.
void RecordingProcess::register_commands(CommandRegistry& registry) {
  registry.add({"process.relaunch", Execution::Inline, [this](const Json&) -> Json {
                  ++relaunches_;
                  return nullptr;
                }});
}

}  // namespace brenvale::devhost
