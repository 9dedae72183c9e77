# Build settings of the update service. The defaults are placeholders that
# never resolve (".example" names) and a public key nobody holds the secret of;
# a release build passes its own values:
#   cmake -DBRENVALE_UPDATER_ENDPOINT_SITE=https://... -DBRENVALE_UPDATER_PUBKEY=<base64> ...
set(BRENVALE_UPDATER_ENDPOINT_SITE "https://updates.brenvale.example/api/latest.json"
  CACHE STRING "First update manifest address (the product's web site)")
set(BRENVALE_UPDATER_ENDPOINT_RELEASES
  "https://releases.brenvale.example/tarnwick/brenvale/releases/latest/download/latest.json"
  CACHE STRING "Second update manifest address (the latest release's attachment)")
set(BRENVALE_UPDATER_PUBKEY
  "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTYyRDBBODExMDc4QzdFRApSV1R0eDNnUWdRb3RwdkRWWFcyZTZyZlVIU2hncUNscEtBSG11TGFiVktXMlNqb0Q3V2RGcEgweQo="
  CACHE STRING "Minisign public key of the release signing key (base64 of the .pub file)")

foreach(endpoint IN ITEMS "${BRENVALE_UPDATER_ENDPOINT_SITE}" "${BRENVALE_UPDATER_ENDPOINT_RELEASES}")
  if(NOT endpoint MATCHES "^https://[^/\"\\\\]+/[^\"\\\\ ]*$")
    message(FATAL_ERROR "update endpoint must be an https:// address: ${endpoint}")
  endif()
endforeach()
string(LENGTH "${BRENVALE_UPDATER_PUBKEY}" pubkey_length)
if(NOT pubkey_length EQUAL 152 OR NOT BRENVALE_UPDATER_PUBKEY MATCHES "^[A-Za-z0-9+/]+=*$")
  message(FATAL_ERROR "BRENVALE_UPDATER_PUBKEY must be the 152-character base64 text of a minisign public key file")
endif()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/config/updater_build_settings.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/config/updater_build_settings.h @ONLY)

# The application's version (package.json, read by the top-level CMakeLists.txt).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/config/version.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/config/version.h @ONLY)
