// Reading a whole file the host itself keeps or serves (not the page's
// files, which the file service reads with its own checks).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brenvale {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace brenvale
