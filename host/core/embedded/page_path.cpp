/*
 * Maps a request path to the key of an existing file, with the page's shell as the last resort.
 * The path is cut and decoded into a key, and the caller's `exists` then decides between the
 * candidates.
 */
#include "core/embedded/page_path.h"

namespace brenvale {

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must be inside the text: "%4" is refused, "%41" gives "A".
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = hex_value(text[i + 1]);
    int lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    char decoded = static_cast<char>(hi * 16 + lo);
    if (decoded == '\0') return std::nullopt;
    out.push_back(decoded);
    i += 2;
  }
  return out;
}

std::optional<std::string> resolve_page_path(
    std::string_view request_path, const std::function<bool(const std::string&)>& exists) {
  std::string_view path = request_path;
  // Cut before decoding, so an encoded "%3F" stays part of the file name.
  if (auto query = path.find_first_of("?#"); query != std::string_view::npos) {
    path = path.substr(0, query);
  }
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  auto decoded = percent_decode(path);
  // A malformed path becomes an empty key and so ends at the shell instead of failing.
  std::string key = decoded.value_or(std::string());
  if (!key.empty() && key.front() != '/') key.insert(key.begin(), '/');

  if (!key.empty()) {
    // "/team" tries "/team", "/team.html" and "/team/index.html", in that order.
    for (const std::string& candidate : {key, key + ".html", key + "/index.html"}) {
      if (exists(candidate)) return candidate;
    }
  }
  if (exists("/index.html")) return std::string("/index.html");
  return std::nullopt;
}

}  // namespace brenvale
