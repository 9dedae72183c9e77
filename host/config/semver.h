// Semantic versions (semver.org 2.0): MAJOR.MINOR.PATCH with optional
// pre-release identifiers and build metadata.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale::config {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers after "-"
  std::string build;                     // after "+"; ignored in comparisons

  std::string to_string() const;
};

// Nothing when the text is not a semantic version (leading zeros, missing
// parts, empty identifiers, stray characters, numbers out of range).
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence order: build metadata is ignored, a pre-release sorts before
// its release, numeric identifiers compare as numbers and before text ones.
std::strong_ordering compare_semver(const SemVer& a, const SemVer& b);

}  // namespace brenvale::config
