// The opener service: web and mail links go to the default program, and a
// file in the configuration directory can be shown in the file manager.
//
//   opener.openUrl {url, with?} -> null            (only mailto:, tel:, http://, https://)
//   opener.revealItemInDir {path} or {paths} -> null   (only the configuration directory)
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/command.h"
#include "core/permissions/scope_guard.h"

namespace brenvale {

// The platform's launcher. Throws CommandError when the system refuses.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open_url(const std::string& url, const std::optional<std::string>& with) = 0;
  virtual void reveal(const std::vector<std::filesystem::path>& paths) = 0;
};

// Keeps what it was handed instead of launching anything (dev host, tests).
class RecordingOpener : public UrlOpener {
 public:
  void open_url(const std::string& url, const std::optional<std::string>& with) override;
  void reveal(const std::vector<std::filesystem::path>& paths) override;
  // {"urls": [...], "revealed": [...]}
  Json recorded() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> urls_;
  std::vector<std::string> revealed_;
};

void register_opener_commands(CommandRegistry& registry, std::shared_ptr<UrlOpener> opener,
                              std::shared_ptr<const ScopeGuard> scopes);

}  // namespace brenvale
