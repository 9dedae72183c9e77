/*
 * Answers questions about the application's identity with values fixed at registration. Each
 * command is an inline handler holding its own value, so a call does no input or output.
 */
#include "core/app/app_service.h"

#include "config/app_identity.h"

namespace brenvale {

namespace {
// The handler ignores its arguments and returns a copy, so the captured value serves every later
// call.
Command constant(const char* name, Json value) {
  return {name, Execution::Inline, [value = std::move(value)](const Json&) { return value; }};
}
}  // namespace

void register_app_commands(CommandRegistry& registry, std::optional<std::string> package_type) {
  registry.add(constant("app.getVersion", std::string(config::kVersion)));
  registry.add(constant("app.getName", std::string(config::kProductName)));
  registry.add(constant("app.getIdentifier", std::string(config::kIdentifier)));
  // The host runtime is built with the application and carries its version.
  registry.add(constant("app.getFrameworkVersion", std::string(config::kVersion)));
  registry.add(constant("app.getPackageType", optional_json(package_type)));
}

}  // namespace brenvale
