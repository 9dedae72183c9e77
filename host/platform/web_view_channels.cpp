#include "platform/web_view_channels.h"

#include "platform/main_thread.h"

namespace brenvale::platform {

struct WebViewChannels::State {
  WebKitWebView* view = nullptr;  // main thread only; not owned
};

WebViewChannels::WebViewChannels() : state_(std::make_shared<State>()) {}

void WebViewChannels::attach(WebKitWebView* view) { state_->view = view; }

std::string channel_delivery_script(std::int64_t channel, const Json& message) {
  // U+2028/U+2029 are escaped by dump(ensure_ascii) so the text is a safe
  // script literal whatever the message holds.
  const std::string payload = message.dump(-1, ' ', /*ensure_ascii=*/true);
  return "(() => { const deliver = window.__brenvaleChannelMessage; "
         "if (typeof deliver === 'function') deliver(" +
         std::to_string(channel) + ", " + payload + "); })();";
}

void WebViewChannels::send(std::int64_t channel, const Json& message) {
  post_to_main([state = state_, script = channel_delivery_script(channel, message)] {
    if (state->view == nullptr) return;
    webkit_web_view_evaluate_javascript(state->view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  });
}

}  // namespace brenvale::platform
