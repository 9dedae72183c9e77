// The page's bridge messages as they arrive through the web view's script
// message handler: {"op": "<service.operation>", "args": {...}}, and
// "asString": true when a text result should come back as the text itself.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/bridge/command.h"

namespace brenvale {

struct BridgeRequest {
  std::string op;
  Json args;  // always an object
  // The result is a text the page wants as it stands rather than as JSON
  // (a file of many megabytes): no escaping here, no parsing there.
  bool as_string = false;
};

// The request, or the error text the page receives for a malformed message.
std::variant<BridgeRequest, std::string> parse_bridge_message(std::string_view json_text);

// JSON text of a result for the page. Text that is not valid UTF-8 is
// replaced rather than failing the reply.
std::string bridge_result_json(const Json& value);

// Writes a successful result out as the page's answer text and frees its
// value: JSON text, or with `as_string` the text itself (valid UTF-8). A
// result that is no text cannot be answered as one and becomes a failure.
void write_out_result(CommandResult& result, bool as_string);

}  // namespace brenvale
