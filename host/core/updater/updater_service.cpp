/*
 * Connects the page's two update commands to the endpoint check, the download, the signature check
 * and the installer. A successful check stores its offer under a number, and an install must name
 * that number, so the page never supplies a package address or signature itself. One mutex guards
 * the stored offers and is held briefly; a second is held from download to installation.
 */
#include "core/updater/updater_service.h"

#include <stdexcept>

#include "config/app_identity.h"
#include "core/updater/curl_http_client.h"
#include "core/updater/installer.h"
#include "core/updater/minisign.h"

namespace brenvale::updater {

Updater::Updater(UpdaterConfig config, std::shared_ptr<HttpClient> http,
                 std::shared_ptr<ChannelSender> channels)
    : config_(std::move(config)), http_(std::move(http)), channels_(channels) {
  auto version = config::parse_semver(config_.current_version);
  if (!version) {
    throw std::invalid_argument("not a semantic version: " + config_.current_version);
  }
  // Filled once here and only read afterwards, so check() can use it without a lock.
  check_input_ = {config_.endpoints, *version, config_.current_version, config_.platform_key};
}

Json Updater::check(const Json&) {
  // The requests run before mutex_ is taken, so a slow endpoint doesn't hold up the handle lookup
  // of an install.
  auto update = check_for_update(*http_, check_input_);
  if (!update) return nullptr;
  Json answer = Json::object();
  std::lock_guard lock(mutex_);
  const std::int64_t rid = next_rid_++;
  answer["rid"] = rid;
  answer["currentVersion"] = update->current_version;
  answer["version"] = update->version;
  answer["date"] = optional_json(update->date);
  answer["body"] = optional_json(update->body);
  answer["rawJson"] = update->raw_json;
  // Moved last, since the answer above still reads from the update. Repeated checks add a new
  // entry each time, even for the same version.
  offered_.emplace(rid, std::move(*update));
  return answer;
}

Json Updater::download_and_install(const Json& args) {
  if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_integer()) {
    throw CommandError("invalid args `rid`: expected a number");
  }
  const auto rid = args["rid"].get<std::int64_t>();
  const auto channel = optional_channel(args, "channel");
  PackageRef package;
  {
    std::lock_guard lock(mutex_);
    auto it = offered_.find(rid);
    if (it == offered_.end())
      throw CommandError("resource id " + std::to_string(rid) + " is invalid");
    package = it->second.package;
  }
  // Without a channel argument or a sender the message is dropped and the install goes on.
  auto emit = [&](Json message) {
    if (channel && channels_ != nullptr) channels_->send(*channel, message);
  };

  // Both are checked before anything is downloaded or replaced.
  const MinisignPublicKey key = parse_public_key_setting(config_.pubkey);
  const MinisignSignature signature = parse_signature_setting(package.signature);

  // A second install waits here before its download starts, so two never replace the executable at
  // once.
  std::lock_guard install(install_mutex_);
  // The package stays in memory until its signature has been verified as a whole.
  std::string bytes;
  DownloadSink sink;
  sink.started = [&](std::optional<std::uint64_t> length) {
    emit(Json{{"event", "Started"}, {"data", {{"contentLength", optional_json(length)}}}});
  };
  sink.piece = [&](std::string_view piece) {
    bytes.append(piece);
    emit(Json{{"event", "Progress"}, {"data", {{"chunkLength", piece.size()}}}});
  };
  const long status = http_->download(package.url, {"Accept: application/octet-stream"}, sink);
  if (status < 200 || status >= 300) {
    throw UpdateError("the update download from " + package.url + " answered with status " +
                      std::to_string(status));
  }
  // Marks the end of the download only; verification or installation can still throw after it.
  emit(Json{{"event", "Finished"}});

  verify(key, signature,
         std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  install_package(bytes, config_.executable);
  return nullptr;
}

// The handlers capture this, so the updater must outlive their use by the registry.
void Updater::register_commands(CommandRegistry& registry) {
  registry.add(
      {"updater.check", Execution::Worker, [this](const Json& args) { return check(args); }});
  registry.add({"updater.downloadAndInstall", Execution::Worker,
                [this](const Json& args) { return download_and_install(args); }});
}

std::shared_ptr<Updater> make_updater(const config::UpdaterSettings& settings,
                                      std::filesystem::path executable,
                                      std::shared_ptr<ChannelSender> channels) {
  auto http = std::make_shared<CurlHttpClient>(CurlOptions{
      .user_agent = std::string(config::kProductName) + "/" + std::string(config::kVersion)});
  return std::make_shared<Updater>(
      UpdaterConfig{settings.endpoints, settings.pubkey, std::string(config::kVersion),
                    std::string(config::kPlatformKey), std::move(executable)},
      std::move(http), std::move(channels));
}

}  // namespace brenvale::updater
