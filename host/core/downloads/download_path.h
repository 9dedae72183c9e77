// Where a file the page downloads (CSV and PDF exports) is saved: the user's
// download folder, under the suggested name, never over an existing file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brenvale {

// The suggested name reduced to one plain file name: path separators and
// control characters become "_", leading dots are dropped (no hidden files),
// and an empty result becomes "download".
std::string safe_download_name(std::string_view suggested);

// `dir`/`name`, or the first of "stem (1).ext", "stem (2).ext", ... that does
// not exist yet.
std::filesystem::path unique_download_path(
    const std::filesystem::path& dir, const std::string& name,
    const std::function<bool(const std::filesystem::path&)>& exists);

}  // namespace brenvale
