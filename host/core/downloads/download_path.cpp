/*
 * Turns a suggested name into a single file name and finds a free path for it in a folder. Neither
 * function touches the disk: the caller's `exists` says which paths are taken, so an answer can be
 * stale by the time the file is created.
 */
#include "core/downloads/download_path.h"

namespace brenvale {

std::string safe_download_name(std::string_view suggested) {
  std::string name;
  name.reserve(suggested.size());
  for (char c : suggested) {
    const auto byte = static_cast<unsigned char>(c);
    name.push_back(c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f ? '_' : c);
  }
  // Trimming comes after the replacement: "../../.bashrc" first becomes ".._.._.bashrc" and then
  // loses only its two leading dots.
  const auto first = name.find_first_not_of(". ");
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name.empty() ? std::string("download") : name;
}

std::filesystem::path unique_download_path(
    const std::filesystem::path& dir, const std::string& name,
    const std::function<bool(const std::filesystem::path&)>& exists) {
  std::filesystem::path candidate = dir / name;
  if (!exists(candidate)) return candidate;
  const std::filesystem::path plain(name);
  // Only the last extension is split off, so "a.tar.gz" becomes "a.tar (1).gz".
  const std::string stem = plain.stem().string();
  const std::string extension = plain.extension().string();
  for (int n = 1;; ++n) {
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + extension);
    if (!exists(candidate)) return candidate;
  }
}

}  // namespace brenvale
