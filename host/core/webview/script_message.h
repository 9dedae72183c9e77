// The page's bridge messages as they arrive through the web view's script
// message handler: {"op": "<service.operation>", "args": {...}}.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/bridge/command.h"

namespace brenvale {

struct BridgeRequest {
  std::string op;
  Json args;  // always an object
};

// The request, or the error text the page receives for a malformed message.
std::variant<BridgeRequest, std::string> parse_bridge_message(std::string_view json_text);

// JSON text of a result for the page. Text that is not valid UTF-8 is
// replaced rather than failing the reply.
std::string bridge_result_json(const Json& value);

}  // namespace brenvale
