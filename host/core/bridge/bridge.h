// The command bridge: one request (operation name and JSON arguments), one
// answer (a JSON result or an error text). Every call passes the access
// policy first; input/output commands run on the worker pool and answer
// through the poster (the GTK main loop in the app).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/bridge/command.h"
#include "core/bridge/worker_pool.h"

namespace brenvale {

// Decides whether a caller may run an operation at all (before its
// arguments are looked at). Returns the refusal text, or nothing.
class AccessPolicy {
 public:
  virtual ~AccessPolicy() = default;
  virtual std::optional<std::string> refuse(const Caller& caller, std::string_view operation,
                                            bool operation_exists) const = 0;
};

class Bridge {
 public:
  using Reply = std::function<void(CommandResult)>;
  using Poster = std::function<void(std::function<void()>)>;

  Bridge(const CommandRegistry& commands, const AccessPolicy& policy, WorkerPool& pool,
         Poster post_to_main);

  // Answers through reply, on the poster's thread for worker commands and
  // at once for inline ones and refusals. The arguments move along with the
  // call (they may carry a bulk write's rows).
  void call(const Caller& caller, const std::string& operation, Json args, Reply reply);

  // Runs the command on the calling thread (the dev host's HTTP threads).
  CommandResult call_now(const Caller& caller, const std::string& operation, const Json& args);

 private:
  const Command* admit(const Caller& caller, const std::string& operation,
                       std::string& refusal) const;

  const CommandRegistry& commands_;
  const AccessPolicy& policy_;
  WorkerPool& pool_;
  Poster post_to_main_;
};

// Runs a command's handler, turning every exception into an error text.
CommandResult run_command(const Command& command, const Json& args);

}  // namespace brenvale
