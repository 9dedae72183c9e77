/*
 * Works on paths as text and offers the same helpers to the page as commands. Normalising splits
 * the path into components, cancels what "." and ".." allow, and rebuilds it; joining and
 * resolving both end there. The basename, dirname and extension helpers cut the text as given and
 * resolve no dots. Directories are made absolute once, at registration, and the handlers carry
 * their own copies, so the AppDirs object need not outlive the call.
 */
#include "core/paths/path_service.h"

#include <filesystem>

#include "core/paths/path_components.h"

namespace brenvale {

namespace {

// A lone "/" keeps its slash, so the root never turns into an empty path.
std::string_view trim_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string normalize_path(std::string_view path) {
  if (path.empty()) return ".";
  bool absolute = path.front() == '/';
  bool trailing = path.back() == '/';
  std::vector<std::string_view> kept;
  for (std::string_view part : path_components(path)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." cancels the name before it but not an earlier "..", so "../../a" keeps both. With
      // nothing left to cancel, an absolute path drops it ("/../etc" gives "/etc") and a relative
      // one keeps it.
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.push_back(part);
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (out.empty()) return ".";
  // Added only after the empty check: "a/../" has nothing left by then and gives ".", where adding
  // the slash first would have turned it into the root.
  if (trailing && out != "/") out += '/';
  return out;
}

std::string join_paths(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    // A later part with a leading slash does not restart at the root: "/cfg/app/" and
    // "/brenvale.db" become "/cfg/app//brenvale.db", and normalising folds the slashes.
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize_path(joined);
}

std::string path_basename(std::string_view path) {
  path = trim_trailing_slashes(path);
  if (path == "/") return "";
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string path_dirname(std::string_view path) {
  if (path.empty()) return ".";
  path = trim_trailing_slashes(path);
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // For "/a" the slash is at 0, so this is empty and the answer is "/". For "a//b" it is "a/",
  // which still needs its slash trimmed.
  std::string_view dir = path.substr(0, slash);
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return dir.empty() ? "/" : std::string(dir);
}

std::string path_extname(std::string_view path) {
  std::string base = path_basename(path);
  std::size_t dot = base.rfind('.');
  // A dot at the front marks a hidden name, not an extension. ".." needs its own test because its
  // last dot is at 1; "name." does give ".".
  if (dot == std::string::npos || dot == 0 || base == "..") return "";
  return base.substr(dot);
}

void register_path_commands(CommandRegistry& registry, const AppDirs& dirs) {
  std::optional<std::string> config_dir;
  if (dirs.config_dir)
    config_dir = normalize_path(std::filesystem::absolute(*dirs.config_dir).native());
  std::string home =
      dirs.home_dir.empty() ? "/" : std::filesystem::absolute(dirs.home_dir).native();

  registry.add({"path.appConfigDir", Execution::Inline, [config_dir](const Json&) -> Json {
                  // A missing directory is reported when the page asks, so registration succeeds
                  // without one.
                  if (!config_dir) {
                    throw CommandError("unknown path: no application configuration directory");
                  }
                  return *config_dir;
                }});
  registry.add({"path.join", Execution::Inline, [](const Json& args) -> Json {
                  std::vector<std::string> parts;
                  for (const Json& part : require_array(args, "parts")) {
                    if (!part.is_string()) {
                      throw CommandError("invalid args `parts`: expected a list of strings");
                    }
                    parts.push_back(part.get<std::string>());
                  }
                  return join_paths(parts);
                }});
  registry.add({"path.basename", Execution::Inline, [](const Json& args) -> Json {
                  return path_basename(require_string(args, "path"));
                }});
  registry.add({"path.dirname", Execution::Inline, [](const Json& args) -> Json {
                  return path_dirname(require_string(args, "path"));
                }});
  registry.add({"path.extname", Execution::Inline, [](const Json& args) -> Json {
                  return path_extname(require_string(args, "path"));
                }});
  registry.add({"path.isAbsolute", Execution::Inline, [](const Json& args) -> Json {
                  std::string path = require_string(args, "path");
                  return !path.empty() && path.front() == '/';
                }});
  registry.add({"path.normalize", Execution::Inline, [](const Json& args) -> Json {
                  return normalize_path(require_string(args, "path"));
                }});
  // The host has no working directory that means anything to the page, so a
  // relative path resolves against the home directory.
  registry.add({"path.resolve", Execution::Inline, [home](const Json& args) -> Json {
                  std::string path = require_string(args, "path");
                  std::string absolute =
                      !path.empty() && path.front() == '/' ? path : home + "/" + path;
                  std::string out = normalize_path(absolute);
                  // One removal is enough, since normalising leaves at most one trailing slash;
                  // the size test spares the root.
                  if (out.size() > 1 && out.back() == '/') out.pop_back();
                  return out;
                }});
}

}  // namespace brenvale
