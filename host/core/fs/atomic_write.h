// Replacing a file's contents so that a reader sees the old file or the new
// one, never a half-written one.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace brenvale {

// Writes `bytes` to a new file beside `target`, flushes it to disk and
// renames it over `target`. An existing file keeps its permission bits. On
// failure the temporary file is removed and `target` is untouched.
std::error_code write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace brenvale
