#include "platform/script_bridge.h"

#include <memory>

#include "core/webview/app_url.h"
#include "core/webview/script_message.h"

namespace brenvale::platform {

namespace {

constexpr const char* kHandlerName = "bridge";

// The pending answer to one message: the reply and the script context its
// value is made in. Touched on the main thread only.
struct PendingReply {
  ScriptReplyPtr reply;
  GObjectRef<JSCContext> context;

  void answer(const CommandResult& result) {
    if (!result.ok) {
      webkit_script_message_reply_return_error_message(reply.get(), result.error.c_str());
      return;
    }
    const std::string json = bridge_result_json(result.value);
    auto value = GObjectRef<JSCValue>::adopt(jsc_value_new_from_json(context.get(), json.c_str()));
    if (!value) {
      webkit_script_message_reply_return_error_message(
          reply.get(), "the result could not be handed to the page");
      return;
    }
    webkit_script_message_reply_return_value(reply.get(), value.get());
  }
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
  auto pending = std::make_shared<PendingReply>(
      PendingReply{ScriptReplyPtr(webkit_script_message_reply_ref(reply)),
                   GObjectRef<JSCContext>::retain(jsc_value_get_context(message))});

  GCharPtr json(jsc_value_to_json(message, 0));
  auto parsed = parse_bridge_message(json ? json.get() : "");
  if (auto* error = std::get_if<std::string>(&parsed)) {
    pending->answer(CommandResult::failure(*error));
    return;
  }
  const auto& request = std::get<BridgeRequest>(parsed);
  const gchar* uri = webkit_web_view_get_uri(view_);
  Caller caller{window_label_, uri != nullptr && is_app_url(uri)};
  bridge_.call(caller, request.op, request.args,
               [pending](CommandResult result) { pending->answer(result); });
}

}  // namespace brenvale::platform
