// The dev host's HTTP face: the bridge at POST /bridge behind the per-run
// token, the page files at every other GET, and the test hooks for scripted
// dialogs, the opener's record and the restarts asked for. Listens on 127.0.0.1 only and sends no
// CORS headers, so no other site's page can read from it.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/bridge/bridge.h"
#include "core/services.h"
#include "devhost/call_messages.h"
#include "devhost/page_files.h"
#include "devhost/test_updater.h"

namespace brenvale::devhost {

struct ServerParts {
  const Services* services;
  std::shared_ptr<ScriptedDialogs> dialogs;
  std::shared_ptr<RecordingOpener> opener;
  const PageFiles* pages;
  std::string token;
  std::shared_ptr<RecordingProcess> process;
};

class DevServer {
 public:
  explicit DevServer(ServerParts parts);

  // Binds 127.0.0.1:port (0: a free port); the port bound, or -1.
  int bind(int port);
  // Serves until stop(); false when serving failed.
  bool serve();
  // Ends serve(), also when asked before serve() has started listening.
  void stop();

 private:
  bool authorized(const httplib::Request& req) const;
  Caller caller_of(const httplib::Request& req) const;
  void handle_bridge(const httplib::Request& req, httplib::Response& res);

  ServerParts parts_;
  WorkerPool pool_;
  Bridge bridge_;
  httplib::Server http_;
  int port_ = -1;
  std::atomic<bool> served_ = false;
};

// Compares in time that does not depend on where the texts differ.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace brenvale::devhost
