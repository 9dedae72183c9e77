#include "platform/script_bridge.h"

#include <memory>

#include "core/webview/app_url.h"
#include "core/webview/script_message.h"

namespace brenvale::platform {

namespace {

constexpr const char* kHandlerName = "bridge";

// The pending answer to one message: the reply, the script context its value
// is made in, and whether the message came as JSON text, which is answered as
// JSON text too. Touched on the main thread only.
struct PendingReply {
  ScriptReplyPtr reply;
  GObjectRef<JSCContext> context;
  bool as_text = false;

  // The text as a script string, read with its length: a text of many
  // megabytes (a file read for the page) took the C string's way twice as long.
  JSCValue* string_value(const std::string& text) const {
    GBytesPtr bytes(g_bytes_new_static(text.data(), text.size()));
    return jsc_value_new_string_from_bytes(context.get(), bytes.get());
  }

  void answer(CommandResult result) {
    if (!result.ok) {
      webkit_script_message_reply_return_error_message(reply.get(), result.error.c_str());
      return;
    }
    // Not copied: a file's text may run to many megabytes.
    if (!result.text) result.text = bridge_result_json(result.value);
    const std::string& json = *result.text;
    auto value = GObjectRef<JSCValue>::adopt(
        as_text ? string_value(json) : jsc_value_new_from_json(context.get(), json.c_str()));
    if (!value) {
      webkit_script_message_reply_return_error_message(
          reply.get(), "the result could not be handed to the page");
      return;
    }
    webkit_script_message_reply_return_value(reply.get(), value.get());
  }
};

// The JSON text of a message: the whole text of a string message (a C string
// would end at a NUL), or an object message written out as JSON.
class MessageText {
 public:
  explicit MessageText(JSCValue* message) {
    if (jsc_value_is_string(message)) {
      bytes_.reset(jsc_value_to_string_as_bytes(message));
      gsize size = 0;
      const void* data = bytes_ ? g_bytes_get_data(bytes_.get(), &size) : nullptr;
      if (data != nullptr) text_ = std::string_view(static_cast<const char*>(data), size);
    } else {
      json_.reset(jsc_value_to_json(message, 0));
      if (json_) text_ = json_.get();
    }
  }
  std::string_view text() const { return text_; }

 private:
  GBytesPtr bytes_;
  GCharPtr json_;
  std::string_view text_;
};

}  // namespace

ScriptBridge::ScriptBridge(WebKitUserContentManager* manager, WebKitWebView* view, Bridge& bridge,
                           std::string window_label)
    : manager_(GObjectRef<WebKitUserContentManager>::retain(manager)),
      view_(view),
      bridge_(bridge),
      window_label_(std::move(window_label)) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         nullptr);
  connection_ = SignalConnection(
      manager, g_signal_connect(manager, "script-message-with-reply-received::bridge",
                                G_CALLBACK(&ScriptBridge::on_message), this));
}

ScriptBridge::~ScriptBridge() {
  connection_.disconnect();
  webkit_user_content_manager_unregister_script_message_handler(manager_.get(), kHandlerName);
}

gboolean ScriptBridge::on_message(WebKitUserContentManager*, JSCValue* message,
                                  WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<ScriptBridge*>(self)->handle(message, reply);
  return TRUE;  // answered now or later through the held reply
}

void ScriptBridge::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
  // The page's own bindings send the message as JSON text and read the answer
  // as JSON text: a string crosses between the web process and this one far
  // more cheaply than the objects that the text describes.
  const bool as_text = jsc_value_is_string(message);
  auto pending = std::make_shared<PendingReply>(
      PendingReply{ScriptReplyPtr(webkit_script_message_reply_ref(reply)),
                   GObjectRef<JSCContext>::retain(jsc_value_get_context(message)), as_text});

  auto parsed = parse_bridge_message(MessageText(message).text());
  if (auto* error = std::get_if<std::string>(&parsed)) {
    pending->answer(CommandResult::failure(*error));
    return;
  }
  auto& request = std::get<BridgeRequest>(parsed);
  const gchar* uri = webkit_web_view_get_uri(view_);
  Caller caller{window_label_, uri != nullptr && is_app_url(uri)};
  // An object message is answered with an object, which a bare text is not.
  const bool as_string = as_text && request.as_string;
  bridge_.call(
      caller, request.op, std::move(request.args),
      [pending](CommandResult result) { pending->answer(std::move(result)); },
      // Written out (and the rows freed) on the worker, not on the main thread.
      [as_string](CommandResult& result) { write_out_result(result, as_string); });
}

}  // namespace brenvale::platform
