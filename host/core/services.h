// The services the page reaches over the bridge, registered in their fixed
// order: updater, process control, window state, dialogs, file system,
// opener, SQL; then the runtime's own path and application operations. The
// parts that depend on the platform come in as small interfaces, so the app
// (GTK) and the dev host (HTTP, scripted dialogs) share everything else.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_dirs.h"
#include "core/bridge/command.h"
#include "core/dialogs/dialog_service.h"
#include "core/opener/opener_service.h"
#include "core/permissions/acl.h"
#include "core/permissions/scope_guard.h"

namespace brenvale {

// Checks for, downloads and installs updates. The default answers every
// operation with "updates are not available in this build".
class UpdaterService {
 public:
  virtual ~UpdaterService() = default;
  virtual Json check(const Json& args);
  virtual Json download(const Json& args);
  virtual Json install(const Json& args);
  virtual Json download_and_install(const Json& args);
  virtual void on_exit() {}
};

// Restarts or ends the application. The default answers "process control is
// not available in this build".
class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  virtual void relaunch();
  virtual void exit(int code);
  virtual void on_exit() {}
};

// Keeps the window's size and position across runs; the page has no
// operation of it. The default keeps nothing.
class WindowStateService {
 public:
  virtual ~WindowStateService() = default;
  virtual void set_up() {}
  virtual void on_exit() {}
};

struct ServiceParts {
  AppDirs dirs;
  std::shared_ptr<UpdaterService> updater;           // none: the default
  std::shared_ptr<ProcessControl> process;           // none: the default
  std::shared_ptr<WindowStateService> window_state;  // none: the default
  std::shared_ptr<DialogProvider> dialogs;           // required
  std::shared_ptr<UrlOpener> opener;                 // required
  std::optional<std::string> package_type;           // app.getPackageType
};

class Services {
 public:
  // `platform_commands` registers what needs the GUI (window queries, menus,
  // message boxes...). Afterwards every granted operation that nobody
  // registered answers "<op> is not supported on this platform".
  explicit Services(ServiceParts parts,
                    const std::function<void(CommandRegistry&)>& platform_commands = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  const CommandRegistry& commands() const { return registry_; }
  const AccessPolicy& policy() const { return policy_; }
  const PermissionTable& permissions() const { return table_; }
  std::shared_ptr<PickedPaths> picked_paths() const { return picked_; }
  std::shared_ptr<const ScopeGuard> scopes() const { return scopes_; }

  // Sends the exit notice to every service in registration order (the SQL
  // service closes its pools). Runs once; later calls do nothing.
  void shutdown();

 private:
  const PermissionTable& table_;
  AclPolicy policy_;
  CommandRegistry registry_;
  std::shared_ptr<PickedPaths> picked_;
  std::shared_ptr<const ScopeGuard> scopes_;
  std::vector<std::function<void()>> exit_notices_;
  bool shut_down_ = false;
};

// Gives every granted operation without a command one that fails with
// "<op> is not supported on this platform".
void register_unsupported_granted(CommandRegistry& registry, const PermissionTable& table);

}  // namespace brenvale
