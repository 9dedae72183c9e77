// Looking for an update: the endpoints in order, the first valid manifest
// decides, and an update is offered only for a greater version.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/updater/http_client.h"
#include "core/updater/manifest.h"

namespace brenvale::updater {

struct OfferedUpdate {
  std::string current_version;
  std::string version;
  std::optional<std::string> date;
  std::optional<std::string> body;
  nlohmann::ordered_json raw_json;
  PackageRef package;
};

struct CheckInput {
  std::vector<std::string> endpoints;
  SemVer current_version;
  std::string current_version_text;
  std::string platform_key;
};

// Throws UpdateError with the last failure met when no endpoint gives a
// valid manifest, or when the deciding manifest has no package for this
// platform.
std::optional<OfferedUpdate> check_for_update(HttpClient& http, const CheckInput& input);

}  // namespace brenvale::updater
