/*
 * Turns the body of an updater response into a checked UpdateManifest and picks a platform's
 * package from it. parse_manifest goes through the JSON field by field and throws UpdateError at
 * the first one that is missing or malformed. It fills either platforms or package, and
 * package_for relies on one of the two being set.
 */
#include "core/updater/manifest.h"

#include <regex>

namespace brenvale::updater {

namespace {

using Json = nlohmann::ordered_json;

// An absent key and a JSON null both count as not set; another value that is not a text throws.
std::optional<std::string> optional_text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    throw UpdateError(std::string("the `") + key + "` field of the updater response is not a text");
  }
  return it->get<std::string>();
}

// `where` ends the messages about missing fields and is empty for a top-level package, so the
// error tells which platform's entry is incomplete.
PackageRef read_package(const Json& object, const std::string& where) {
  auto url = optional_text(object, "url");
  if (!url) throw UpdateError("the `url` field was not set on the updater response" + where);
  auto signature = optional_text(object, "signature");
  if (!signature) {
    throw UpdateError("the `signature` field was not set on the updater response" + where);
  }
  // Packages travel over verified TLS only, like the manifest itself.
  if (url->rfind("https://", 0) != 0) {
    throw UpdateError("the update package address is not an https address: " + *url);
  }
  return {*url, *signature};
}

}  // namespace

bool is_rfc3339(std::string_view text) {
  // Built once, on the first call. Seconds may be 60 for a leap second, and an offset is required:
  // "2024-05-01T12:00:00" does not match.
  static const std::regex pattern(
      R"(^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])[Tt ]([01]\d|2[0-3]):[0-5]\d:([0-5]\d|60))"
      R"((\.\d+)?([Zz]|[+-]([01]\d|2[0-3]):[0-5]\d)$)");
  return std::regex_match(text.begin(), text.end(), pattern);
}

UpdateManifest parse_manifest(std::string_view body) {
  // With exceptions off, a syntax error gives a discarded value, so callers see an UpdateError and
  // not the library's own exception.
  Json root = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw UpdateError("the updater response is not valid JSON");
  if (!root.is_object()) throw UpdateError("the updater response is not a JSON object");

  UpdateManifest m;
  auto version = optional_text(root, "version");
  if (!version) throw UpdateError("the `version` field was not set on the updater response");
  // A leading "v" ("v1.2.0") is common in release tooling.
  std::string_view bare = *version;
  if (!bare.empty() && bare.front() == 'v') bare.remove_prefix(1);
  auto parsed = config::parse_semver(bare);
  if (!parsed)
    throw UpdateError("the updater response's version is not a semantic version: " + *version);
  // Keeps the text as sent, "v1.2.0" with its prefix, beside the parsed form.
  m.version_text = *version;
  m.version = *parsed;
  m.notes = optional_text(root, "notes");
  m.pub_date = optional_text(root, "pub_date");
  if (m.pub_date && !is_rfc3339(*m.pub_date)) {
    throw UpdateError("the `pub_date` field of the updater response is not an RFC 3339 time: " +
                      *m.pub_date);
  }

  auto platforms = root.find("platforms");
  // When platforms is present, a top-level url and signature are not read.
  if (platforms != root.end() && !platforms->is_null()) {
    if (!platforms->is_object()) {
      throw UpdateError("the `platforms` field of the updater response is not an object");
    }
    // Set before the loop so that an empty object still leaves a map for package_for to search.
    m.platforms.emplace();
    for (const auto& [key, value] : platforms->items()) {
      if (!value.is_object()) {
        throw UpdateError("the platform `" + key + "` of the updater response is not an object");
      }
      m.platforms->emplace(key, read_package(value, " for the platform `" + key + "`"));
    }
  } else {
    m.package = read_package(root, "");
  }
  // Moved last, because `platforms` is an iterator into root.
  m.raw = std::move(root);
  return m;
}

// The reference points into manifest and must not outlive it. A single package is returned
// whatever the key.
const PackageRef& package_for(const UpdateManifest& manifest, std::string_view platform_key) {
  if (manifest.package) return *manifest.package;
  auto it = manifest.platforms->find(platform_key);
  if (it == manifest.platforms->end()) {
    throw UpdateError("the platform `" + std::string(platform_key) +
                      "` was not found in the updater response's `platforms` object");
  }
  return it->second;
}

}  // namespace brenvale::updater
