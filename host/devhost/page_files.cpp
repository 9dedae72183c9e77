/*
 * Turns a request target into the content and type of a file under the page directory. lookup lets
 * resolve_page_path choose a key, with file_for as its test of existence, then resolves that key
 * again and reads the file. The constructor fixes the directory's real path once; if that fails,
 * root_ stays empty and every lookup finds nothing.
 */
#include "devhost/page_files.h"

#include "core/embedded/mime_type.h"
#include "core/embedded/page_path.h"
#include "core/fs/read_file.h"
#include "core/paths/path_components.h"
#include "core/permissions/real_path.h"

namespace brenvale::devhost {

namespace fs = std::filesystem;

PageFiles::PageFiles(const fs::path& dist_dir) {
  std::error_code ec;
  fs::path absolute = fs::absolute(dist_dir, ec);
  if (ec) return;
  auto real = resolve_real_path(absolute.native());
  if (real && fs::is_directory(*real, ec)) root_ = *real;
}

std::optional<fs::path> PageFiles::file_for(const std::string& key) const {
  if (!root_ || key.empty() || key.front() != '/') return std::nullopt;
  for (std::string_view part : path_components(key)) {
    if (part == "." || part == "..") return std::nullopt;
  }
  auto real = resolve_real_path(root_->native() + key);
  if (!real) return std::nullopt;
  auto root_parts = path_components(root_->native());
  auto parts = path_components(real->native());
  // Whole components are compared, so with the root /a/dist the path /a/dist2/x fails although its
  // text begins alike. The size test comes first because it keeps std::equal within parts; it also
  // refuses the root itself.
  if (parts.size() <= root_parts.size() ||
      !std::equal(root_parts.begin(), root_parts.end(), parts.begin())) {
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_regular_file(*real, ec)) return std::nullopt;
  return real;
}

std::optional<PageFile> PageFiles::lookup(std::string_view request_target) const {
  auto key = resolve_page_path(request_target,
                               [this](const std::string& k) { return file_for(k).has_value(); });
  if (!key) return std::nullopt;
  auto path = file_for(*key);
  if (!path) return std::nullopt;
  auto content = read_whole_file(*path);
  if (!content) return std::nullopt;
  PageFile file;
  file.content = std::move(*content);
  file.content_type = served_content_type(mime_type_for(path->filename().native(), file.content));
  return file;
}

}  // namespace brenvale::devhost
