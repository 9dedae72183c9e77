// Turns a path the page sent into the real location it names, so that scope
// checks and the operation itself see the same thing. The text is taken
// literally as a file name: nothing is percent-decoded and no URL form is
// understood, so "file:///x" or "%2e%2e" are just (relative or odd) names.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace brenvale {

enum class FinalLink {
  Follow,  // the operation acts on what a final symlink points to (read, write, copy)
  Keep,    // the operation acts on the final entry itself (remove)
};

// Absolute path with every existing symlink resolved and "." / ".." applied
// the way the system would apply them. Components below the first one that
// does not exist are appended as written. Nothing for: an empty or relative
// path, a NUL byte, ".." below a missing component (it cannot be resolved),
// or a symlink loop.
std::optional<std::filesystem::path> resolve_real_path(std::string_view raw,
                                                       FinalLink final_link = FinalLink::Follow);

}  // namespace brenvale
