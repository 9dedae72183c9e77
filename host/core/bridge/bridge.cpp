#include "core/bridge/bridge.h"

#include <atomic>
#include <memory>
#include <thread>

namespace brenvale {

namespace {

// A worker command's answer, given by whichever side gets to it: the calling
// thread while it still waits, or the worker through the poster once the
// caller has stopped waiting. The state decides it once.
struct Handover {
  enum State { kWaiting, kDone, kLeftToPoster };
  std::atomic<State> state{kWaiting};
  CommandResult result;
  Bridge::Reply reply;
};

}  // namespace

CommandResult run_command(const Command& command, const Json& args) {
  try {
    return CommandResult::success(command.run(args));
  } catch (const std::exception& e) {
    return CommandResult::failure(e.what());
  } catch (...) {
    return CommandResult::failure("unknown error in " + command.name);
  }
}

Bridge::Bridge(const CommandRegistry& commands, const AccessPolicy& policy, WorkerPool& pool,
               Poster post_to_main, std::chrono::microseconds patience)
    : commands_(commands),
      policy_(policy),
      pool_(pool),
      post_to_main_(std::move(post_to_main)),
      patience_(patience) {}

const Command* Bridge::admit(const Caller& caller, const std::string& operation,
                             std::string& refusal) const {
  const Command* command = commands_.find(operation);
  if (auto refused = policy_.refuse(caller, operation, command != nullptr)) {
    refusal = *refused;
    return nullptr;
  }
  if (command == nullptr) refusal = "Command " + operation + " not found";
  return command;
}

void Bridge::call(const Caller& caller, const std::string& operation, Json args, Reply reply,
                  Finish finish) {
  std::string refusal;
  const Command* command = admit(caller, operation, refusal);
  if (command == nullptr) {
    CommandResult refused = CommandResult::failure(refusal);
    if (finish) finish(refused);
    reply(std::move(refused));
    return;
  }
  if (command->execution == Execution::Inline) {
    CommandResult result = run_command(*command, args);
    if (finish) finish(result);
    reply(std::move(result));
    return;
  }
  auto handover = std::make_shared<Handover>();
  handover->reply = std::move(reply);
  const bool taken =
      pool_.post([this, command, args = std::move(args), handover, finish = std::move(finish)] {
        handover->result = run_command(*command, args);
        if (finish) finish(handover->result);
        auto waiting = Handover::kWaiting;
        if (handover->state.compare_exchange_strong(waiting, Handover::kDone)) return;
        post_to_main_([handover] { handover->reply(std::move(handover->result)); });
      });
  // Yielding rather than sleeping: the worker needs the core more than this
  // thread, and a thread put to sleep here would take as long to wake as the
  // main loop does.
  const auto deadline = std::chrono::steady_clock::now() + (taken ? patience_ : patience_.zero());
  while (handover->state.load() == Handover::kWaiting &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  auto waiting = Handover::kWaiting;
  if (!handover->state.compare_exchange_strong(waiting, Handover::kLeftToPoster)) {
    handover->reply(std::move(handover->result));
  }
}

CommandResult Bridge::call_now(const Caller& caller, const std::string& operation,
                               const Json& args) {
  std::string refusal;
  const Command* command = admit(caller, operation, refusal);
  if (command == nullptr) return CommandResult::failure(refusal);
  return run_command(*command, args);
}

}  // namespace brenvale
