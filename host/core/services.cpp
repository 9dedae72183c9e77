#include "core/services.h"

#include "config/permission_table.h"
#include "core/app/app_service.h"
#include "core/fs/fs_service.h"
#include "core/paths/path_service.h"

namespace brenvale {

namespace {
[[noreturn]] void no_updates() { throw CommandError("updates are not available in this build"); }
[[noreturn]] void no_process_control() {
  throw CommandError("process control is not available in this build");
}
}  // namespace

Json UpdaterService::check(const Json&) { no_updates(); }
Json UpdaterService::download(const Json&) { no_updates(); }
Json UpdaterService::install(const Json&) { no_updates(); }
Json UpdaterService::download_and_install(const Json&) { no_updates(); }
void ProcessControl::relaunch() { no_process_control(); }
void ProcessControl::exit(int) { no_process_control(); }

void register_unsupported_granted(CommandRegistry& registry, const PermissionTable& table) {
  for (const auto& [operation, grants] : table.granted) {
    if (registry.find(operation) != nullptr) continue;
    registry.add({operation, Execution::Inline,
                  [message = operation + " is not supported on this platform"](
                      const Json&) -> Json { throw CommandError(message); }});
  }
}

Services::Services(ServiceParts parts,
                   const std::function<void(CommandRegistry&)>& platform_commands)
    : table_(config::permission_table()),
      policy_(table_),
      picked_(std::make_shared<PickedPaths>()),
      scopes_(std::make_shared<ScopeGuard>(table_, parts.dirs, picked_)) {
  if (!parts.dialogs || !parts.opener) {
    throw std::invalid_argument("the services need a dialog provider and an opener");
  }
  auto updater = parts.updater ? parts.updater : std::make_shared<UpdaterService>();
  auto process = parts.process ? parts.process : std::make_shared<ProcessControl>();
  auto window_state =
      parts.window_state ? parts.window_state : std::make_shared<WindowStateService>();

  // 1. Updater.
  registry_.add({"updater.check", Execution::Worker,
                 [updater](const Json& args) { return updater->check(args); }});
  registry_.add({"updater.download", Execution::Worker,
                 [updater](const Json& args) { return updater->download(args); }});
  registry_.add({"updater.install", Execution::Worker,
                 [updater](const Json& args) { return updater->install(args); }});
  registry_.add({"updater.downloadAndInstall", Execution::Worker,
                 [updater](const Json& args) { return updater->download_and_install(args); }});
  exit_notices_.push_back([updater] { updater->on_exit(); });

  // 2. Process control.
  registry_.add({"process.relaunch", Execution::Worker, [process](const Json&) -> Json {
                   process->relaunch();
                   return nullptr;
                 }});
  registry_.add({"process.exit", Execution::Worker, [process](const Json& args) -> Json {
                   int code = 0;
                   if (args.is_object() && args.contains("code")) {
                     if (!args["code"].is_number_integer()) {
                       throw CommandError("invalid args `code`: expected an integer");
                     }
                     code = args["code"].get<int>();
                   }
                   process->exit(code);
                   return nullptr;
                 }});
  exit_notices_.push_back([process] { process->on_exit(); });

  // 3. Window state: no operations for the page.
  window_state->set_up();
  exit_notices_.push_back([window_state] { window_state->on_exit(); });

  // 4. Dialogs.
  register_dialog_commands(registry_, parts.dialogs, picked_);

  // 5. File system.
  register_fs_commands(registry_, scopes_);

  // 6. Opener.
  register_opener_commands(registry_, parts.opener, scopes_);

  // 7. SQL -- registered here once the SQL service is on main:
  //   auto sql = std::make_shared<SqlService>(...config dir, migrations under
  //       config::kDatabaseUrl...);
  //   register_sql_commands(registry_, sql);
  //   exit_notices_.push_back([sql] { /* close every pool */ });

  // The runtime's own operations.
  register_path_commands(registry_, parts.dirs);
  register_app_commands(registry_, parts.package_type);

  if (platform_commands) platform_commands(registry_);
  register_unsupported_granted(registry_, table_);
}

Services::~Services() { shutdown(); }

void Services::shutdown() {
  if (shut_down_) return;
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
