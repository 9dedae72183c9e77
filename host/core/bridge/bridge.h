// The command bridge: one request (operation name and JSON arguments), one
// answer (a JSON result or an error text). Every call passes the access
// policy first; input/output commands run on the worker pool and answer
// through the poster (the GTK main loop in the app), or on the calling thread
// when the worker is done within a moment.
#pragma once

#include <chrono>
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
  // Turns a result into what the reply needs (say, the value written out as
  // text), on the thread that ran the command: a large answer costs the
  // worker, not the thread that delivers it.
  using Finish = std::function<void(CommandResult&)>;

  // How long the calling thread waits for a worker command before it leaves
  // the answer to the poster. Most page calls (a one-row read or write) are
  // done well within it, and answering them at once spares them a trip
  // through the main loop, which costs about as much as the statement. It
  // waits only when a worker took the call at once: behind busy workers the
  // call could not be done in time, and the wait would only hold the caller.
  static constexpr std::chrono::microseconds kDefaultPatience{150};

  Bridge(const CommandRegistry& commands, const AccessPolicy& policy, WorkerPool& pool,
         Poster post_to_main, std::chrono::microseconds patience = kDefaultPatience);

  // Answers through reply exactly once: at once for inline commands and
  // refusals; for worker commands before returning when the worker is done
  // within the patience, else later on the poster's thread. The arguments
  // move along with the call (they may carry a bulk write's rows). `finish`,
  // when given, runs on the result before the reply gets it.
  void call(const Caller& caller, const std::string& operation, Json args, Reply reply,
            Finish finish = nullptr);

  // Runs the command on the calling thread (the dev host's HTTP threads).
  CommandResult call_now(const Caller& caller, const std::string& operation, const Json& args);

 private:
  const Command* admit(const Caller& caller, const std::string& operation,
                       std::string& refusal) const;

  const CommandRegistry& commands_;
  const AccessPolicy& policy_;
  WorkerPool& pool_;
  Poster post_to_main_;
  std::chrono::microseconds patience_;
};

// Runs a command's handler, turning every exception into an error text.
CommandResult run_command(const Command& command, const Json& args);

}  // namespace brenvale
