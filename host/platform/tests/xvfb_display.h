// A private X display for a desktop test: Xvfb on a free display number
// (and, when asked, a window manager for maximise and minimise), stopped
// with the test.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace brenvale::platform::testing {

// Runs until done() or the deadline; the deadline only keeps a broken run
// from hanging, it is not what a test asserts.
inline bool wait_until(const std::function<bool()>& done,
                       std::chrono::seconds deadline = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// Runs what is waiting on GTK's main loop, as the application's own loop would.
inline void spin() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// wait_until for what answers through the main loop (a web view, D-Bus, a file panel).
inline bool spin_until(const std::function<bool()>& done) {
  return wait_until([&] {
    spin();
    return done();
  });
}

// Starts a program with the current environment; returns its pid.
inline pid_t spawn(const std::vector<std::string>& args, int stdout_fd = -1) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Stops a child and collects it: SIGTERM first, SIGKILL if it lingers.
inline int stop(pid_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return status;
}

// Starts a helper (X server, window manager) that dies with this process
// even if the test crashes.
inline pid_t spawn_tied(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, STDOUT_FILENO);
    ::dup2(devnull, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

class XvfbDisplay {
 public:
  explicit XvfbDisplay(bool window_manager = false) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    xvfb_ = spawn_tied({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                        "1920x1080x24", "-nolisten", "tcp", "-noreset"});
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    if (window_manager) {
      wm_ = spawn_tied({"openbox", "--sm-disable"});
      // openbox owns the WM selection once it is managing the screen.
      wait_until([] { return std::system("wmctrl -m >/dev/null 2>&1") == 0; });
    }
  }
  ~XvfbDisplay() {
    stop(wm_);
    stop(xvfb_);
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& name() const { return display_; }

 private:
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

// One display for the GTK widgets made inside this test process, started
// with the first test that asks and kept until the process ends (GTK
// cannot move to another display once it is initialised).
inline bool gtk_test_display() {
  static XvfbDisplay* display = [] {
    auto* d = new XvfbDisplay();
    return d;
  }();
  static const bool ready = display->ok() && gtk_init_check(nullptr, nullptr);
  return ready;
}

}  // namespace brenvale::platform::testing
