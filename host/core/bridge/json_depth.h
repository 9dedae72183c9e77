// How deep the page's JSON may nest. The parser reads any depth, but copying,
// comparing or writing out a value recurses once per level, so a message
// nested deep enough would overflow the stack of the thread that handles it.
#pragma once

#include <cstddef>

#include "core/bridge/command.h"

namespace brenvale {

// Far beyond anything the page sends (its messages nest a handful of levels).
inline constexpr std::size_t kMaxMessageDepth = 512;

// Whether arrays and objects nest more than `levels` deep in `value` (a
// scalar has depth 0, "[]" depth 1, "[[1]]" depth 2). Walks without recursion.
bool nested_deeper_than(const Json& value, std::size_t levels);

}  // namespace brenvale
