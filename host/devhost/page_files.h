// The dev host's page files: request paths resolved the way the app's own
// scheme resolves them, served only from inside the page directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brenvale::devhost {

struct PageFile {
  std::string content;
  std::string content_type;  // with "; charset=utf-8" for text
};

class PageFiles {
 public:
  explicit PageFiles(const std::filesystem::path& dist_dir);

  // Nothing when even the page shell is missing.
  std::optional<PageFile> lookup(std::string_view request_target) const;

 private:
  // The real file for a key ("/assets/x.js") when it is a regular file
  // inside the page directory; symlinks and ".." never lead out of it.
  std::optional<std::filesystem::path> file_for(const std::string& key) const;

  std::optional<std::filesystem::path> root_;  // real path of the page directory
};

}  // namespace brenvale::devhost
