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

// A service whose operations live in their own module (the updater, process
// control, window state): it registers them itself and hears the exit
// notice. Any class with `register_commands(CommandRegistry&)` (and
// optionally `on_exit()`) fits through `plug`.
class PluggedService {
 public:
  virtual ~PluggedService() = default;
  virtual void register_commands(CommandRegistry& registry) = 0;
  virtual void on_exit() {}
};

template <class T>
std::shared_ptr<PluggedService> plug(std::shared_ptr<T> service) {
  struct Adapter : PluggedService {
    explicit Adapter(std::shared_ptr<T> s) : service(std::move(s)) {}
    void register_commands(CommandRegistry& registry) override {
      service->register_commands(registry);
    }
    void on_exit() override {
      if constexpr (requires(T & t) { t.on_exit(); }) service->on_exit();
    }
    std::shared_ptr<T> service;
  };
  return std::make_shared<Adapter>(std::move(service));
}

struct ServiceParts {
  AppDirs dirs;
  // None: every updater operation answers "updates are not available in
  // this build".
  std::shared_ptr<PluggedService> updater;
  // None: "process control is not available in this build".
  std::shared_ptr<PluggedService> process;
  // None: no window state is kept (the page has no operation of it).
  std::shared_ptr<PluggedService> window_state;
  std::shared_ptr<DialogProvider> dialogs;  // required
  std::shared_ptr<UrlOpener> opener;        // required
  std::optional<std::string> package_type;  // app.getPackageType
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
