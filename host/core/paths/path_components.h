// Splitting slash-separated paths into their components.
#pragma once

#include <string_view>
#include <vector>

namespace brenvale {

// The non-empty components between slashes, in order ("/a//b/" -> {"a", "b"}).
// The views point into `path`.
std::vector<std::string_view> path_components(std::string_view path);

}  // namespace brenvale
