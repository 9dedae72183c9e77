// The update manifest an endpoint answers with, read and checked. A
// manifest that fails these checks is not valid and the check moves on to
// the next endpoint.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/semver.h"

namespace brenvale::updater {

using config::SemVer;

// A failure of the update flow; its text reaches the page unchanged.
class UpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackageRef {
  std::string url;        // https only
  std::string signature;  // base64 of the minisign signature file
};

struct UpdateManifest {
  std::string version_text;
  SemVer version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  // Either one package per platform key, or one package for all platforms.
  std::optional<std::map<std::string, PackageRef, std::less<>>> platforms;
  std::optional<PackageRef> package;
  nlohmann::ordered_json raw;
};

// Throws UpdateError naming what is wrong.
UpdateManifest parse_manifest(std::string_view body);

// The package for this platform; throws UpdateError naming the platform key
// when the manifest's "platforms" lacks it.
const PackageRef& package_for(const UpdateManifest& manifest, std::string_view platform_key);

// Whether text is an RFC 3339 date-time ("2024-05-01T12:00:00Z",
// "2024-05-01T12:00:00.5+02:00").
bool is_rfc3339(std::string_view text);

}  // namespace brenvale::updater
