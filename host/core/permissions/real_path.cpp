/*
 * Turns an absolute path into one without symlinks or dots, even when its end does not exist yet.
 * Components wait in a queue and are taken from the front; a link puts its target's components
 * back there, so they are resolved before the rest. Once a component is missing, later names are
 * appended as written.
 */
#include "core/permissions/real_path.h"

#include <deque>
#include <string>
#include <system_error>

#include "core/paths/path_components.h"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSymlinks = 40;  // as the system's own resolution allows

void push_front_components(std::deque<std::string>& queue, std::string_view text) {
  const auto parts = path_components(text);
  queue.insert(queue.begin(), parts.begin(), parts.end());
}

std::optional<fs::path> resolve_all(std::string_view raw) {
  std::deque<std::string> queue;
  push_front_components(queue, raw);

  fs::path current = "/";
  bool missing = false;  // current names nothing that exists
  int links = 0;
  while (!queue.empty()) {
    std::string part = std::move(queue.front());
    queue.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      // The real parent of something missing is unknown, so "/none/../b" gives no result rather
      // than a guess.
      if (missing) return std::nullopt;
      // current holds no symlinks, so its lexical parent is its real parent.
      current = current.parent_path();
      continue;
    }
    fs::path next = current / part;
    if (missing) {
      current = std::move(next);
      continue;
    }
    std::error_code ec;
    fs::file_status status = fs::symlink_status(next, ec);
    // An entry whose status cannot be read is treated like a missing one.
    if (ec || !fs::exists(status)) {
      missing = true;
      current = std::move(next);
      continue;
    }
    if (fs::is_symlink(status)) {
      // The count covers the whole path, so a link that points to itself ends here instead of
      // looping.
      if (++links > kMaxSymlinks) return std::nullopt;
      fs::path target = fs::read_symlink(next, ec);
      if (ec) return std::nullopt;
      const std::string& text = target.native();
      if (text.empty()) return std::nullopt;
      // A relative target starts from `current`, which is still the directory holding the link.
      if (text.front() == '/') current = "/";
      push_front_components(queue, text);
      continue;
    }
    current = std::move(next);
  }
  return current;
}

}  // namespace

std::optional<fs::path> resolve_real_path(std::string_view raw, FinalLink final_link) {
  if (raw.empty() || raw.front() != '/') return std::nullopt;
  // System calls stop at a NUL, so they would see a shorter path than the text given here.
  if (raw.find('\0') != std::string_view::npos) return std::nullopt;
  if (final_link == FinalLink::Follow) return resolve_all(raw);

  // Resolve everything but the last component, which names the entry itself.
  std::string_view trimmed = raw;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  std::size_t slash = trimmed.rfind('/');
  std::string_view name = trimmed.substr(slash + 1);
  // These name no entry of their own, so there is no final link to keep and the full path is
  // resolved.
  if (name.empty() || name == "." || name == "..") return resolve_all(raw);
  auto parent = resolve_all(slash == 0 ? std::string_view("/") : trimmed.substr(0, slash));
  if (!parent) return std::nullopt;
  return *parent / std::string(name);
}

}  // namespace brenvale
