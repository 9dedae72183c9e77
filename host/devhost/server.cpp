#include "devhost/server.h"

#include <sodium.h>

#include <chrono>
#include <thread>

#include "core/bridge/json_depth.h"
#include "core/webview/script_message.h"

namespace brenvale::devhost {

namespace {

void answer(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

}  // namespace

bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

DevServer::DevServer(ServerParts parts)
    : parts_(std::move(parts)),
      pool_(1),
      bridge_(parts_.services->commands(), parts_.services->policy(), pool_,
              [](std::function<void()> f) { f(); }) {
  // One request per connection: no idle kept-alive connection can hold up a
  // stop. The wait for a connection's request stays long, because the HTTP
  // library applies it to the first request too: a client on a busy machine
  // that connects and writes a second later would be hung up on unanswered.
  http_.set_keep_alive_max_count(1);
  http_.set_keep_alive_timeout(10);
  // An answer goes out in more than one write. With Nagle's algorithm on, the
  // last write waits for the client to acknowledge the first, and a browser
  // on a kept-alive connection delays that acknowledgement by up to 40 ms.
  http_.set_tcp_nodelay(true);

  // The HTTP library compresses text answers at Brotli's slowest quality
  // whenever the client accepts it; on loopback that only costs time (seconds
  // for a large query result), so the dev host always answers uncompressed.
  // The request object is the server's own mutable one, handed over as const.
  http_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The bridge and every test hook answer only with the run's token.
  auto with_token = [this](httplib::Server::Handler handler) {
    return
        [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
          if (!authorized(req)) return answer(res, 401, {{"error", "unauthorized"}});
          handler(req, res);
        };
  };

  http_.Post("/bridge", with_token([this](const httplib::Request& req, httplib::Response& res) {
               handle_bridge(req, res);
             }));

  http_.Post("/test/dialog",
             with_token([this](const httplib::Request& req, httplib::Response& res) {
               Json body = Json::parse(req.body, nullptr, false);
               if (body.is_discarded() || !body.is_object() || !body.contains("answers") ||
                   !body["answers"].is_array() || nested_deeper_than(body, kMaxMessageDepth)) {
                 return answer(res, 400, {{"error", "expected {\"answers\": [...]}"}});
               }
               for (const Json& a : body["answers"]) parts_.dialogs->push(a);
               answer(res, 200, {{"ok", nullptr}});
             }));
  http_.Get("/test/dialog", with_token([this](const httplib::Request&, httplib::Response& res) {
              answer(res, 200, {{"ok", parts_.dialogs->requests()}});
            }));
  http_.Get("/test/opened", with_token([this](const httplib::Request&, httplib::Response& res) {
              answer(res, 200, {{"ok", parts_.opener->recorded()}});
            }));
  http_.Get("/test/relaunches", with_token([this](const httplib::Request&, httplib::Response& res) {
              answer(res, 200, {{"ok", parts_.process ? parts_.process->relaunches() : 0}});
            }));

  http_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    // The raw target: the resolution decodes it once, itself.
    auto file = parts_.pages->lookup(req.target.empty() ? req.path : req.target);
    if (!file) {
      res.status = 404;
      res.set_content("not found", "text/plain; charset=utf-8");
      return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::move(file->content), file->content_type);
  });

  http_.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        answer(res, 500, {{"error", "internal error"}});
      });
}

bool DevServer::authorized(const httplib::Request& req) const {
  static constexpr std::string_view kScheme = "Bearer ";
  std::string header = req.get_header_value("Authorization");
  if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) {
    return false;
  }
  return same_secret(std::string_view(header).substr(kScheme.size()), parts_.token);
}

Caller DevServer::caller_of(const httplib::Request& req) const {
  // A browser names the page's origin; only our own counts as the
  // application's page. Tools that send no Origin call as the page.
  Caller caller;
  if (req.has_header("Origin")) {
    std::string origin = req.get_header_value("Origin");
    std::string port = std::to_string(port_);
    caller.from_app_origin =
        origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
  }
  return caller;
}

void DevServer::handle_bridge(const httplib::Request& req, httplib::Response& res) {
  // The same reading of a message as the desktop bridge's.
  auto parsed = parse_bridge_message(req.body);
  if (auto* error = std::get_if<std::string>(&parsed)) return answer(res, 400, {{"error", *error}});
  const auto& request = std::get<BridgeRequest>(parsed);
  CallMessages::Collect collected;
  CommandResult result = bridge_.call_now(caller_of(req), request.op, request.args);
  Json reply = result.ok ? Json{{"ok", std::move(result.value)}} : Json{{"error", result.error}};
  if (!collected.messages().empty()) reply["messages"] = collected.messages();
  answer(res, 200, reply);
}

int DevServer::bind(int port) {
  if (port == 0) {
    port_ = http_.bind_to_any_port("127.0.0.1");
  } else {
    port_ = http_.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  return port_;
}

bool DevServer::serve() {
  bool served = http_.listen_after_bind();
  served_ = true;
  return served;
}

void DevServer::stop() {
  // The HTTP library forgets a stop that comes before its listen loop has
  // started (a signal right after the ready line), so wait for the loop.
  while (!served_) {
    if (http_.is_running()) {
      http_.stop();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace brenvale::devhost
