#include "core/bridge/bridge.h"

#include <memory>

namespace brenvale {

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
               Poster post_to_main)
    : commands_(commands), policy_(policy), pool_(pool), post_to_main_(std::move(post_to_main)) {}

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

void Bridge::call(const Caller& caller, const std::string& operation, Json args, Reply reply) {
  std::string refusal;
  const Command* command = admit(caller, operation, refusal);
  if (command == nullptr) {
    reply(CommandResult::failure(refusal));
    return;
  }
  if (command->execution == Execution::Inline) {
    reply(run_command(*command, args));
    return;
  }
  pool_.post([this, command, args = std::move(args), reply = std::move(reply)]() mutable {
    auto result = std::make_shared<CommandResult>(run_command(*command, args));
    post_to_main_([reply = std::move(reply), result] { reply(std::move(*result)); });
  });
}

CommandResult Bridge::call_now(const Caller& caller, const std::string& operation,
                               const Json& args) {
  std::string refusal;
  const Command* command = admit(caller, operation, refusal);
  if (command == nullptr) return CommandResult::failure(refusal);
  return run_command(*command, args);
}

}  // namespace brenvale
