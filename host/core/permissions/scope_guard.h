// The path scopes as the services apply them: the page's path is resolved to
// its real location (real_path.h), checked against the operation's allow and
// refuse patterns and the paths picked in a file panel, and the operation
// then runs on exactly that resolved path.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_dirs.h"
#include "core/permissions/acl.h"
#include "core/permissions/path_pattern.h"
#include "core/permissions/real_path.h"

namespace brenvale {

// Paths the user chose in an open or save panel: allowed to the file service
// for the rest of the run. Shared by the dialog service (adds) and the file
// service (reads) across worker threads.
class PickedPaths {
 public:
  // Takes the path as the panel gave it; ignored when it cannot be resolved.
  void add(std::string_view chosen);
  bool contains(const std::filesystem::path& real_path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> paths_;
};

class ScopeGuard {
 public:
  ScopeGuard(const PermissionTable& table, const AppDirs& dirs, std::shared_ptr<PickedPaths> picked,
             std::string window_label = "main");

  // The real path for `raw` when `operation` may touch it; otherwise throws
  // CommandError "forbidden path: <raw>".
  std::filesystem::path require_path(std::string_view operation, std::string_view raw,
                                     FinalLink final_link = FinalLink::Follow) const;

  // Whether `operation` may touch an already resolved path.
  bool allows(std::string_view operation, const std::filesystem::path& real_path) const;

  // "Not allowed to open url <url>" unless the opener's URL patterns match.
  void require_openable_url(std::string_view url) const;

  // The real path for `raw` when the reveal operation's scope holds it, or
  // the host saved it as a download; otherwise throws CommandError "Not
  // allowed to open path <raw>".
  std::filesystem::path require_revealable_path(std::string_view raw) const;

  // Lets the file manager show a file the host itself saved for the page.
  void allow_reveal(std::string_view path) const { revealable_->add(path); }

  PickedPaths& picked() const { return *picked_; }

 private:
  struct Compiled {
    std::vector<PathPattern> allow;
    std::vector<PathPattern> refuse;
    std::vector<std::string> url_allow;
    std::vector<std::string> url_refuse;
  };
  const Compiled* scope_of(std::string_view operation) const;

  std::shared_ptr<PickedPaths> picked_;
  std::shared_ptr<PickedPaths> revealable_ = std::make_shared<PickedPaths>();
  std::map<std::string, Compiled, std::less<>> scopes_;
};

}  // namespace brenvale
