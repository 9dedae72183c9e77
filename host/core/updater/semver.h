// Semantic versions (major.minor.patch, optional pre-release and build
// metadata) and their precedence, as the update check compares them.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale::updater {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
  std::string build;                     // ignored by comparisons
};

// Parses "1.2.3", "1.2.3-beta.1+build.5"; a leading "v" is allowed.
// Returns nothing for anything else (missing parts, leading zeros, junk).
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence: numbers first, then a version with a pre-release is lower than
// the same version without one; build metadata does not count.
std::strong_ordering compare(const SemVer& a, const SemVer& b);

inline bool operator<(const SemVer& a, const SemVer& b) { return compare(a, b) < 0; }
inline bool operator>(const SemVer& a, const SemVer& b) { return compare(a, b) > 0; }

std::string to_string(const SemVer& v);

}  // namespace brenvale::updater
