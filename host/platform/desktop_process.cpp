/*
 * Turns the page's relaunch and exit commands into an ordinary quit. A command only records what
 * is wanted in an atomic and posts the quit request to the main thread; the recorded exit code and
 * relaunch wish are read once the exit steps have run. The executable's path is taken at
 * construction, so the object must exist before an update can replace the file.
 */
#include "platform/desktop_process.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <system_error>

#include "platform/glib_handles.h"
#include "platform/main_thread.h"
#include "platform/quit_request.h"

namespace brenvale::platform {

std::filesystem::path running_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty path stands for failure, which relaunch() turns into an error for the caller.
  return ec ? std::filesystem::path() : path;
}

DesktopProcess::DesktopProcess() : executable_(running_executable()) {}

void DesktopProcess::relaunch() {
  if (executable_.empty()) {
    throw CommandError("the application's executable could not be found");
  }
  // Set before the quit is posted, so the wish is already recorded when the loop ends.
  relaunch_ = true;
  post_to_main([] { request_quit(QuitFrom::Elsewhere); });
}

void DesktopProcess::exit(int code) {
  exit_code_ = code;
  post_to_main([] { request_quit(QuitFrom::Elsewhere); });
}

void DesktopProcess::register_commands(CommandRegistry& registry) {
  registry.add({"process.relaunch", Execution::Inline, [this](const Json&) -> Json {
                  relaunch();
                  return nullptr;
                }});
  registry.add({"process.exit", Execution::Inline, [this](const Json& args) -> Json {
                  int code = 0;
                  // Without `code` the status is 0. A `code` that is present must be an integer:
                  // null, 1.5 and "1" are refused before any quit is requested.
                  if (args.is_object() && args.contains("code")) {
                    if (!args["code"].is_number_integer()) {
                      throw CommandError("invalid args `code`: expected an integer");
                    }
                    code = args["code"].get<int>();
                  }
                  exit(code);
                  return nullptr;
                }});
}

bool DesktopProcess::start_again_if_asked() {
  // Nothing asked for counts as success, so false is left to mean a failed start.
  if (!relaunch_) return true;
  // GLib closes every descriptor but the standard three in the child, so
  // the new instance inherits nothing of this one's.
  std::string program = executable_.string();
  // The list ends with a null, as GLib requires. Only the program itself is passed on, not this
  // run's arguments.
  gchar* argv[] = {program.data(), nullptr};
  GError* raw = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &raw)) {
    GErrorPtr error(raw);
    std::fprintf(stderr, "brenvale: could not start again: %s\n",
                 error ? error->message : "unknown error");
    return false;
  }
  return true;
}

}  // namespace brenvale::platform
