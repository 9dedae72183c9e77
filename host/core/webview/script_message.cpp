#include "core/webview/script_message.h"

#include "core/bridge/json_depth.h"

namespace brenvale {

std::variant<BridgeRequest, std::string> parse_bridge_message(std::string_view json_text) {
  Json message = Json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  // The parser takes a NUL byte for the end of the text; JSON has none.
  const bool has_nul = json_text.find('\0') != std::string_view::npos;
  if (has_nul || message.is_discarded() || !message.is_object()) {
    return std::string("invalid bridge message: expected an object with \"op\" and \"args\"");
  }
  if (nested_deeper_than(message, kMaxMessageDepth)) {
    return "invalid bridge message: nested deeper than " + std::to_string(kMaxMessageDepth) +
           " levels";
  }
  auto op = message.find("op");
  if (op == message.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
    return std::string("invalid bridge message: \"op\" must be a non-empty string");
  }
  BridgeRequest request{op->get<std::string>(), Json::object()};
  if (auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object())
      return std::string("invalid bridge message: \"args\" must be an object");
    request.args = std::move(*args);
  }
  return request;
}

std::string bridge_result_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace brenvale
