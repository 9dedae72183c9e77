/*
 * Compiles the granted patterns of each operation once, in the constructor, and afterwards only
 * reads them, so checks on them need no lock. A path check resolves the text first, then asks the
 * refuse patterns, the allow patterns and finally the picked paths. URL checks use the raw text
 * instead, against the patterns that did not compile as paths.
 */
#include "core/permissions/scope_guard.h"

#include <algorithm>

#include "core/bridge/command.h"
#include "core/permissions/wildcard.h"

namespace brenvale {

namespace fs = std::filesystem;

void PickedPaths::add(std::string_view chosen) {
  auto real = resolve_real_path(chosen);
  if (!real) return;
  // Resolving touches the file system, so it is done before the lock is taken.
  std::lock_guard lock(mutex_);
  paths_.insert(std::move(*real));
}

bool PickedPaths::contains(const fs::path& real_path) const {
  std::lock_guard lock(mutex_);
  return paths_.count(real_path) > 0;
}

namespace {
std::optional<fs::path> real_dir(const std::optional<fs::path>& dir) {
  if (!dir || dir->empty()) return std::nullopt;
  return resolve_real_path(fs::absolute(*dir).native());
}
}  // namespace

ScopeGuard::ScopeGuard(const PermissionTable& table, const AppDirs& dirs,
                       std::shared_ptr<PickedPaths> picked, std::string window_label)
    : picked_(std::move(picked)) {
  ScopeDirs scope_dirs{real_dir(dirs.home_dir), real_dir(dirs.config_dir)};
  for (const auto& [operation, grants] : table.granted) {
    PathScope scope = gather_scope(table, operation, window_label);
    Compiled compiled;
    for (const std::string& text : scope.allow) {
      if (auto p = PathPattern::compile(text, scope_dirs)) {
        compiled.allow.push_back(std::move(*p));
      } else {
        compiled.url_allow.push_back(text);
      }
    }
    for (const std::string& text : scope.refuse) {
      if (auto p = PathPattern::compile(text, scope_dirs)) {
        compiled.refuse.push_back(std::move(*p));
      } else {
        compiled.url_refuse.push_back(text);
      }
    }
    scopes_.emplace(operation, std::move(compiled));
  }
}

const ScopeGuard::Compiled* ScopeGuard::scope_of(std::string_view operation) const {
  auto it = scopes_.find(operation);
  return it == scopes_.end() ? nullptr : &it->second;
}

// Refuse comes first, so it beats both an allow pattern and a pick. An operation without a scope
// is denied before picks are considered.
bool ScopeGuard::allows(std::string_view operation, const fs::path& real_path) const {
  const Compiled* scope = scope_of(operation);
  if (scope == nullptr) return false;
  auto matches = [&](const PathPattern& p) { return p.matches(real_path); };
  if (std::any_of(scope->refuse.begin(), scope->refuse.end(), matches)) return false;
  if (std::any_of(scope->allow.begin(), scope->allow.end(), matches)) return true;
  return service_of(operation) == "fs" && picked_->contains(real_path);
}

fs::path ScopeGuard::require_path(std::string_view operation, std::string_view raw,
                                  FinalLink final_link) const {
  auto real = resolve_real_path(raw, final_link);
  if (real && allows(operation, *real)) return *real;
  throw CommandError("forbidden path: " + printable(raw));
}

// Without allow patterns any_of is false and every URL is refused; without refuse patterns none_of
// is true and the allow list alone decides.
void ScopeGuard::require_openable_url(std::string_view url) const {
  const Compiled* scope = scope_of("opener.openUrl");
  auto matches = [&](const std::string& p) { return wildcard_match(p, url); };
  bool allowed = scope != nullptr &&
                 std::none_of(scope->url_refuse.begin(), scope->url_refuse.end(), matches) &&
                 std::any_of(scope->url_allow.begin(), scope->url_allow.end(), matches);
  if (!allowed) throw CommandError("Not allowed to open url " + std::string(url));
}

fs::path ScopeGuard::require_revealable_path(std::string_view raw) const {
  auto real = resolve_real_path(raw);
  // A path recorded through allow_reveal passes even when no pattern of the operation covers it.
  if (real && (allows("opener.revealItemInDir", *real) || revealable_->contains(*real))) {
    return *real;
  }
  throw CommandError("Not allowed to open path " + printable(raw));
}

}  // namespace brenvale
