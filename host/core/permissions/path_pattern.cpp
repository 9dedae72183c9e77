/*
 * Compiles a scope pattern into a list of parts and matches real paths against it, component by
 * component. Compiling first swaps a leading variable for its directory's components, then sorts
 * the rest into literals, globs and "**". Matching walks parts and components together and
 * recurses only at a "**", to try each length it could take.
 */
#include "core/permissions/path_pattern.h"

#include "core/paths/path_components.h"
#include "core/permissions/wildcard.h"

namespace brenvale {

namespace fs = std::filesystem;

std::optional<PathPattern> PathPattern::compile(std::string_view pattern, const ScopeDirs& dirs) {
  PathPattern out;
  out.text_ = std::string(pattern);
  std::string_view rest = pattern;

  // Gives 1 when the variable was taken, 0 when the text is not this variable, and -1 when it is
  // but has no directory. Only 0 lets the next name be tried.
  auto take_variable = [&](std::string_view name, const std::optional<fs::path>& dir) -> int {
    if (rest.substr(0, name.size()) != name) return 0;
    std::string_view after = rest.substr(name.size());
    if (!after.empty() && after.front() != '/') return 0;  // "$HOMEX" is no variable
    if (!dir) return -1;
    // The directory is taken literally: its own name may contain "*" or a dot.
    for (std::string_view c : path_components(dir->native())) {
      out.parts_.push_back({Kind::Literal, std::string(c)});
    }
    rest = after;
    return 1;
  };
  if (!rest.empty() && rest.front() == '$') {
    int taken = take_variable("$HOME", dirs.home);
    if (taken == 0) taken = take_variable("$APPCONFIG", dirs.app_config);
    if (taken <= 0) return std::nullopt;
  } else if (rest.empty() || rest.front() != '/') {
    return std::nullopt;  // not a path pattern (a URL pattern of a service scope)
  }

  for (std::string_view part : path_components(rest)) {
    if (part == "**") {
      out.parts_.push_back({Kind::AnyDepth, {}});
    } else if (part.find('*') != std::string_view::npos) {
      out.parts_.push_back({Kind::Glob, std::string(part)});
    } else {
      out.parts_.push_back({Kind::Literal, std::string(part)});
    }
  }
  return out;
}

bool PathPattern::matches(const fs::path& path) const {
  return match_from(0, path_components(path.native()), 0);
}

bool PathPattern::match_from(std::size_t pi, const std::vector<std::string_view>& path,
                             std::size_t ci) const {
  auto hidden = [](std::string_view c) { return !c.empty() && c.front() == '.'; };
  while (pi < parts_.size()) {
    const Part& part = parts_[pi];
    if (part.kind == Kind::AnyDepth) {
      bool last = pi + 1 == parts_.size();
      // Try every split: this "**" takes components ci..k-1, none hidden.
      for (std::size_t k = ci + (last ? 1 : 0); k <= path.size(); ++k) {
        // Longer splits would take this hidden component as well, so the search can stop here.
        if (k > ci && hidden(path[k - 1])) return false;
        if (match_from(pi + 1, path, k)) return true;
      }
      return false;
    }
    if (ci >= path.size()) return false;
    const std::string_view component = path[ci];
    if (part.kind == Kind::Literal) {
      if (component != part.text) return false;
    } else {
      // "*.txt" refuses ".a.txt", while ".*" accepts it because the pattern writes the dot.
      if (hidden(component) && part.text.front() != '.') return false;
      if (!wildcard_match(part.text, component)) return false;
    }
    ++pi;
    ++ci;
  }
  // The parts are used up, so leftover components mean the path lies deeper than the pattern
  // reaches.
  return ci == path.size();
}

}  // namespace brenvale
