/*
 * Builds the objects the services share and fills one command registry with their operations. The
 * permission table feeds both the access policy and the scope guard, and the dialog commands and
 * the guard hold the same set of picked paths, which is how a pick becomes readable. Registration
 * runs in a fixed order and ends with the fallback for granted operations that are still without a
 * command. Exit notices collected on the way run once, from shutdown or the destructor.
 */
#include "core/services.h"

#include "config/app_identity.h"
#include "config/permission_table.h"
#include "core/app/app_service.h"
#include "core/downloads/download_service.h"
#include "core/fs/fs_service.h"
#include "core/paths/path_service.h"
#include "core/sql/schema_migration.h"
#include "core/sql/sql_commands.h"
#include "core/sql/sql_service.h"

namespace brenvale {

namespace {

// Stands in for a service this build does not have: its operations answer
// with one clear text.
class NotAvailable : public PluggedService {
 public:
  NotAvailable(std::vector<std::string> operations, std::string message)
      : operations_(std::move(operations)), message_(std::move(message)) {}
  void register_commands(CommandRegistry& registry) override {
    for (const std::string& op : operations_) {
      // Each handler owns a copy of the message, so it does not depend on this object staying
      // alive.
      registry.add({op, Execution::Inline,
                    [message = message_](const Json&) -> Json { throw CommandError(message); }});
    }
  }

 private:
  std::vector<std::string> operations_;
  std::string message_;
};

// Registers nothing and ignores the exit notice; it spares the constructor's loop a null check.
class NoWindowState : public PluggedService {
 public:
  void register_commands(CommandRegistry&) override {}
};

std::shared_ptr<PluggedService> or_default(std::shared_ptr<PluggedService> given,
                                           std::shared_ptr<PluggedService> fallback) {
  return given ? std::move(given) : std::move(fallback);
}

}  // namespace

// Must run after all other registrations: it fills only names that are still free, and run earlier
// it would claim names that real commands need.
void register_unsupported_granted(CommandRegistry& registry, const PermissionTable& table) {
  for (const auto& [operation, grants] : table.granted) {
    if (registry.find(operation) != nullptr) continue;
    registry.add({operation, Execution::Inline,
                  [message = operation + " is not supported on this platform"](
                      const Json&) -> Json { throw CommandError(message); }});
  }
}

// Members are initialised in the order of their declaration, and table_ and picked_ have to come
// before scopes_, which is built from both.
Services::Services(ServiceParts parts,
                   const std::function<void(CommandRegistry&)>& platform_commands)
    : table_(config::permission_table()),
      policy_(table_),
      picked_(std::make_shared<PickedPaths>()),
      scopes_(std::make_shared<ScopeGuard>(table_, parts.dirs, picked_)) {
  // Checked before any command is registered. When this throws, no object exists, so the
  // destructor and its exit notices do not run.
  if (!parts.dialogs || !parts.opener) {
    throw std::invalid_argument("the services need a dialog provider and an opener");
  }
  auto updater = or_default(
      parts.updater, std::make_shared<NotAvailable>(
                         std::vector<std::string>{"updater.check", "updater.download",
                                                  "updater.install", "updater.downloadAndInstall"},
                         "updates are not available in this build"));
  auto process = or_default(
      parts.process,
      std::make_shared<NotAvailable>(std::vector<std::string>{"process.relaunch", "process.exit"},
                                     "process control is not available in this build"));
  auto window_state = or_default(parts.window_state, std::make_shared<NoWindowState>());
  auto sql = std::make_shared<SqlService>(
      parts.dirs.config_dir,
      MigrationRegistry{{std::string(config::kDatabaseUrl), application_migrations()}});

  // 1. Updater, 2. process control, 3. window state. Registration order is
  // also the order of the exit notices.
  for (const auto& service : {updater, process, window_state}) {
    service->register_commands(registry_);
    // The captured pointer keeps the service alive until its notice has run.
    exit_notices_.push_back([service] { service->on_exit(); });
  }

  // 4. Dialogs.
  register_dialog_commands(registry_, parts.dialogs, picked_);

  // 5. File system, and the exports saved without a panel.
  register_fs_commands(registry_, scopes_);
  register_download_commands(registry_, parts.dirs, scopes_);

  // 6. Opener.
  register_opener_commands(registry_, parts.opener, scopes_);

  // 7. SQL: the application's migrations under its one connection string;
  // the pools close at exit.
  register_sql_commands(registry_, sql);
  // Added after the three notices above, so the pools are still open while those run.
  exit_notices_.push_back([sql] { sql->close_all(); });

  // The runtime's own operations.
  register_path_commands(registry_, parts.dirs);
  register_app_commands(registry_, parts.package_type);

  // An empty function tests false, so a host without a GUI can leave it out.
  if (platform_commands) platform_commands(registry_);
  register_unsupported_granted(registry_, table_);
}

Services::~Services() { shutdown(); }

void Services::shutdown() {
  if (shut_down_) return;
  // Set before the loop, so a notice that calls shutdown again returns at once.
  shut_down_ = true;
  for (auto& notice : exit_notices_) {
    try {
      notice();
    } catch (...) {
      // An exit notice that fails must not keep the others from running.
    }
  }
}

}  // namespace brenvale
