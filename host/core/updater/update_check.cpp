/*
 * Asks the endpoints one after another until one yields a valid manifest, then turns it into an
 * offer if its version is greater than the running one. Failures are remembered, not thrown, while
 * endpoints remain. The caller gets an offer, nothing, or an UpdateError.
 */
#include "core/updater/update_check.h"

namespace brenvale::updater {

std::optional<OfferedUpdate> check_for_update(HttpClient& http, const CheckInput& input) {
  std::optional<std::string> last_failure;
  std::optional<UpdateManifest> manifest;
  for (const auto& endpoint : input.endpoints) {
    try {
      if (endpoint.rfind("https://", 0) != 0) {
        throw UpdateError("the update endpoint is not an https address: " + endpoint);
      }
      HttpResponse response = http.get(endpoint, {"Accept: application/json"});
      // Ends the whole check: later endpoints aren't asked and earlier failures are dropped.
      if (response.status == 204) return std::nullopt;
      if (response.status < 200 || response.status >= 300) {
        throw UpdateError("the update endpoint " + endpoint + " answered with status " +
                          std::to_string(response.status));
      }
      manifest = parse_manifest(response.body);
      break;
    } catch (const UpdateError& e) {
      last_failure = e.what();
    }
  }
  if (!manifest) {
    throw UpdateError(
        last_failure.value_or("Could not fetch a valid release JSON from the remote"));
  }
  // Compared before the package lookup, so 0.3.2 against 0.3.2 yields no update even when the
  // manifest lacks this platform.
  if (config::compare_semver(manifest->version, input.current_version) <= 0) return std::nullopt;

  OfferedUpdate update;
  update.package = package_for(*manifest, input.platform_key);
  update.current_version = input.current_version_text;
  update.version = manifest->version_text;
  update.date = manifest->pub_date;
  update.body = manifest->notes;
  update.raw_json = std::move(manifest->raw);
  return update;
}

}  // namespace brenvale::updater
