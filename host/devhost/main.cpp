// brenvale-devhost: the application's services, permission table and scopes
// over HTTP on 127.0.0.1, for development in any browser and for the page's
// tests. Never installed with the app.
//
//   brenvale-devhost --config-dir DIR --home DIR [--port N] [--dist DIR]
//                    [--updater-config FILE]
//
// --updater-config is for tests: a real update service against the test's
// own HTTPS endpoints (devhost/test_updater.h).
//
// When ready it prints one line, "BRENVALE_DEVHOST http://127.0.0.1:<port>
// <token>", and serves until SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>
#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "core/services.h"
#include "devhost/call_messages.h"
#include "devhost/page_files.h"
#include "devhost/server.h"
#include "devhost/test_updater.h"

#ifndef BRENVALE_DEFAULT_DIST
#define BRENVALE_DEFAULT_DIST "dist"
#endif

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path config_dir;
  fs::path home;
  fs::path dist = BRENVALE_DEFAULT_DIST;
  std::optional<fs::path> updater_config;
  int port = 0;
};

constexpr const char* kUsage =
    "usage: brenvale-devhost --config-dir DIR --home DIR [--port N] [--dist DIR]"
    " [--updater-config FILE]\n";

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  bool have_config = false, have_home = false;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    std::string value = argv[++i];
    if (flag == "--config-dir") {
      options.config_dir = value;
      have_config = true;
    } else if (flag == "--home") {
      options.home = value;
      have_home = true;
    } else if (flag == "--dist") {
      options.dist = value;
    } else if (flag == "--updater-config") {
      options.updater_config = value;
    } else if (flag == "--port") {
      try {
        std::size_t used = 0;
        options.port = std::stoi(value, &used);
        if (used != value.size() || options.port < 0 || options.port > 65535) return std::nullopt;
      } catch (const std::exception&) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  if (!have_config || !have_home || options.config_dir.empty() || options.home.empty()) {
    return std::nullopt;
  }
  options.config_dir = fs::absolute(options.config_dir).lexically_normal();
  options.home = fs::absolute(options.home).lexically_normal();
  return options;
}

std::string random_token() {
  unsigned char bytes[24];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code ec;
  if (!fs::is_directory(options->home, ec)) {
    std::cerr << "brenvale-devhost: the home directory " << options->home << " does not exist\n";
    return 2;
  }
  if (sodium_init() < 0) {
    std::cerr << "brenvale-devhost: libsodium could not start\n";
    return 1;
  }

  // Signals are taken by one thread with sigwait; every other thread,
  // including the server's, has them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A signal inherited as ignored is discarded before sigwait could see it
  // (background jobs of a non-interactive shell start with SIGINT ignored).
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  signal(SIGPIPE, SIG_IGN);

  auto dialogs = std::make_shared<brenvale::ScriptedDialogs>();
  auto opener = std::make_shared<brenvale::RecordingOpener>();
  auto channels = std::make_shared<brenvale::devhost::CallMessages>();
  auto process = std::make_shared<brenvale::devhost::RecordingProcess>();
  brenvale::ServiceParts parts;
  parts.dirs = brenvale::AppDirs{options->config_dir, options->home};
  parts.dialogs = dialogs;
  parts.opener = opener;
  parts.process = brenvale::plug(process);
  if (options->updater_config) {
    try {
      parts.updater = brenvale::plug(brenvale::devhost::make_test_updater(
          brenvale::devhost::read_test_updater_config(*options->updater_config), channels));
    } catch (const std::exception& error) {
      std::cerr << "brenvale-devhost: " << error.what() << "\n";
      return 2;
    }
  }
  brenvale::Services services(std::move(parts));

  brenvale::devhost::PageFiles pages(options->dist);
  if (!pages.lookup("/")) {
    std::cerr << "brenvale-devhost: no page files in " << options->dist << "\n";
  }
  std::string token = random_token();
  brenvale::devhost::DevServer server({&services, dialogs, opener, &pages, token, process});
  int port = server.bind(options->port);
  if (port <= 0) {
    std::cerr << "brenvale-devhost: cannot listen on 127.0.0.1:" << options->port << "\n";
    return 1;
  }

  std::thread signal_thread([&] {
    int received = 0;
    sigwait(&stop_signals, &received);
    server.stop();
  });

  std::cout << "BRENVALE_DEVHOST http://127.0.0.1:" << port << " " << token << std::endl;
  bool served = server.serve();

  // Serving may have ended without a signal; wake the signal thread.
  pthread_kill(signal_thread.native_handle(), SIGTERM);
  signal_thread.join();
  services.shutdown();
  return served ? 0 : 1;
}
