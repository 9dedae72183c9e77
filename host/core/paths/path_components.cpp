/*
 * Cuts a path at its slashes and skips the empty pieces, so "" and "/" both give an empty list.
 */
#include "core/paths/path_components.h"

namespace brenvale {

std::vector<std::string_view> path_components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace brenvale
