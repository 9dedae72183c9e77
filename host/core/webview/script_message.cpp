#include "core/webview/script_message.h"

#include "core/bridge/json_depth.h"
#include "core/fs/utf8.h"

namespace brenvale {

namespace {

// A text as a JSON string, escaped as the JSON library writes it (quote,
// backslash and the control characters; everything else as it stands). The
// library goes character by character through its UTF-8 decoder, which holds
// a file's text of many megabytes for about a second; this copies runs.
std::string quoted_json_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
  }
  out.append(text.substr(run));
  out += '"';
  return out;
}

}  // namespace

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
  if (auto as_string = message.find("asString"); as_string != message.end()) {
    if (!as_string->is_boolean())
      return std::string("invalid bridge message: \"asString\" must be true or false");
    request.as_string = as_string->get<bool>();
  }
  return request;
}

std::string bridge_result_json(const Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (is_valid_utf8(text)) return quoted_json_text(text);
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void write_out_result(CommandResult& result, bool as_string) {
  if (!result.ok) return;
  if (!as_string) {
    result.text = bridge_result_json(result.value);
  } else if (result.value.is_string()) {
    result.text = into_valid_utf8(std::move(result.value.get_ref<std::string&>()));
  } else {
    result = CommandResult::failure("the result is not a text");
    return;
  }
  result.value = nullptr;
}

}  // namespace brenvale
