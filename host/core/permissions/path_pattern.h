// Path patterns of the command scopes: a leading variable for a directory
// ("$HOME", "$APPCONFIG"), then components in which "*" matches within one
// component and a component "**" matches any number of components (at least
// one when it ends the pattern, so "$HOME/**" means "below the home
// directory"). A component that begins with "." is matched only by a
// pattern component that writes the dot: wildcards never match hidden names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

struct ScopeDirs {
  std::optional<std::filesystem::path> home;        // real path, see resolve_real_path
  std::optional<std::filesystem::path> app_config;  // real path
};

class PathPattern {
 public:
  // Nothing when the pattern cannot name a path here: not absolute after
  // expansion, or its variable stands for no directory.
  static std::optional<PathPattern> compile(std::string_view pattern, const ScopeDirs& dirs);

  // `path` must be a real path (resolve_real_path).
  bool matches(const std::filesystem::path& path) const;

  const std::string& text() const { return text_; }

 private:
  enum class Kind { Literal, Glob, AnyDepth };
  struct Part {
    Kind kind;
    std::string text;
  };
  bool match_from(std::size_t pi, const std::vector<std::string_view>& path, std::size_t ci) const;

  std::string text_;
  std::vector<Part> parts_;
};

}  // namespace brenvale
