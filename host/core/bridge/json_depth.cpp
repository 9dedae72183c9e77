/*
 * Walks the value with a stack of its own, noting for each entry how many containers surround it.
 */
#include "core/bridge/json_depth.h"

#include <utility>
#include <vector>

namespace brenvale {

bool nested_deeper_than(const Json& value, std::size_t levels) {
  std::vector<std::pair<const Json*, std::size_t>> open{{&value, 0}};
  while (!open.empty()) {
    const auto [current, depth] = open.back();
    open.pop_back();
    if (!current->is_structured()) continue;
    // For "[[1]]" with levels 1, the inner list has depth 1, and 1 + 1 > 1 ends the walk.
    if (depth + 1 > levels) return true;
    for (const Json& child : *current) open.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace brenvale
