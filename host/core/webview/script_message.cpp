#include "core/webview/script_message.h"

namespace brenvale {

std::variant<BridgeRequest, std::string> parse_bridge_message(std::string_view json_text) {
  Json message = Json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded() || !message.is_object()) {
    return std::string("invalid bridge message: expected an object with \"op\" and \"args\"");
  }
  auto op = message.find("op");
  if (op == message.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
    return std::string("invalid bridge message: \"op\" must be a non-empty string");
  }
  BridgeRequest request{op->get<std::string>(), Json::object()};
  if (auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object())
      return std::string("invalid bridge message: \"args\" must be an object");
    request.args = *args;
  }
  return request;
}

std::string bridge_result_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace brenvale
