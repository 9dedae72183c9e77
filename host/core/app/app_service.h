// The application's identity as the page may ask for it.
//
//   app.getVersion {} -> "0.3.2"     app.getName {} -> "Brenvale"
//   app.getIdentifier {}             app.getFrameworkVersion {}
//   app.getPackageType {} -> the package kind, or null when run unpackaged
#pragma once

#include <optional>
#include <string>

#include "core/bridge/command.h"

namespace brenvale {

void register_app_commands(CommandRegistry& registry,
                           std::optional<std::string> package_type = std::nullopt);

}  // namespace brenvale
