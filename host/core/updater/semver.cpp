/*
 * Parses semantic versions, orders them by precedence and writes them back as text. parse_semver
 * cuts the text from the right, first the build metadata, then the pre-release, and what is left
 * must be three numbers. compare relies on what the parser guarantees, above all that numeric
 * pre-release identifiers have no leading zeros, so a SemVer filled in by hand must keep to that
 * too.
 */
#include "core/updater/semver.h"

#include <charconv>

namespace brenvale::updater {

namespace {

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool is_identifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Refuses leading zeros ("01", though "0" is fine) and values beyond 64 bits: 18446744073709551615
// parses, one more does not.
std::optional<std::uint64_t> parse_number(std::string_view s) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Keeps empty parts, so "a..b" gives three and an empty text gives one. The callers depend on this
// to refuse "1.2.3-" and "1..3".
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto pos = s.find(sep, start);
    parts.push_back(s.substr(start, pos == std::string_view::npos ? pos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return parts;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  SemVer v;
  // Build metadata goes first because it may contain a dash: in "1.2.3+a-b" the dash must not
  // start a pre-release.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    auto build = text.substr(plus + 1);
    for (auto part : split(build, '.')) {
      if (!is_identifier(part)) return std::nullopt;
    }
    v.build = std::string(build);
    text = text.substr(0, plus);
  }
  // Only the first dash separates; later ones belong to the identifiers, so "1.2.3-a-b" has the
  // single identifier "a-b".
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      if (!is_identifier(part)) return std::nullopt;
      // Applies to purely numeric identifiers: "01" is refused, "0a" is not. Build parts such as
      // "001" are allowed.
      if (is_digits(part) && part.size() > 1 && part[0] == '0') return std::nullopt;
      v.pre_release.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  auto major = parse_number(core[0]), minor = parse_number(core[1]), patch = parse_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

// Versions that differ only in build metadata compare as equal.
std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // A release outranks its pre-releases.
    return b.pre_release.size() == 0 && a.pre_release.size() == 0 ? std::strong_ordering::equal
           : a.pre_release.empty()                                ? std::strong_ordering::greater
                                                                  : std::strong_ordering::less;
  }
  const std::size_t n = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& x = a.pre_release[i];
    const auto& y = b.pre_release[i];
    const bool xn = is_digits(x), yn = is_digits(y);
    if (xn && yn) {
      // Compare numerically without overflow: shorter is smaller (no leading zeros).
      if (auto c = x.size() <=> y.size(); c != 0) return c;
      // At equal length, character order is numeric order: "10" comes before "12".
      if (auto c = x <=> y; c != 0) return c;
    } else if (xn != yn) {
      // A numeric identifier ranks below one with letters or dashes: 1.0.0-1 comes before
      // 1.0.0-alpha.
      return xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x <=> y; c != 0) {
      return c;
    }
  }
  // When all shared identifiers are equal the longer list wins: 1.0.0-alpha comes before
  // 1.0.0-alpha.1.
  return a.pre_release.size() <=> b.pre_release.size();
}

// A leading "v" accepted by the parser does not come back: "v1.2.3-beta.1+build.5" is written as
// "1.2.3-beta.1+build.5".
std::string to_string(const SemVer& v) {
  std::string s =
      std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  for (std::size_t i = 0; i < v.pre_release.size(); ++i) {
    s += (i == 0 ? "-" : ".") + v.pre_release[i];
  }
  if (!v.build.empty()) s += "+" + v.build;
  return s;
}

}  // namespace brenvale::updater
