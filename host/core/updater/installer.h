// Installing a verified package. On this platform the package is a gzip
// tar holding the application's executable at its top level; the running
// executable is replaced by an atomic rename, so an install that fails or
// is interrupted leaves the old version whole.
#pragma once

#include <filesystem>
#include <string_view>

namespace brenvale::updater {

// Extracts the member named like the executable into a fresh directory
// beside it, then renames it over the executable. Throws UpdateError; on
// failure nothing beside the executable is left behind.
void install_package(std::string_view gzip_tar, const std::filesystem::path& executable);

}  // namespace brenvale::updater
