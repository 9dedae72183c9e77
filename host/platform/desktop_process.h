// Process control on the desktop: `process.relaunch` ends the application
// the ordinary way (window state written, pools closed) and then starts the
// same executable again.
#pragma once

#include <atomic>
#include <filesystem>

#include "core/bridge/command.h"

namespace brenvale::platform {

class DesktopProcess {
 public:
  // Remembers the running executable's path now: once an update has
  // replaced the file, the running process can no longer name it.
  DesktopProcess();

  void relaunch();
  void exit(int code);

  // process.relaunch and process.exit.
  void register_commands(CommandRegistry& registry);

  // Called when every exit step has run: starts the executable again if a
  // relaunch was asked for. Returns false when it could not be started.
  bool start_again_if_asked();
  int exit_code() const { return exit_code_; }

  const std::filesystem::path& executable() const { return executable_; }

 private:
  std::filesystem::path executable_;
  std::atomic<bool> relaunch_ = false;
  std::atomic<int> exit_code_ = 0;
};

// The path of the running executable, resolved through /proc.
std::filesystem::path running_executable();

}  // namespace brenvale::platform
