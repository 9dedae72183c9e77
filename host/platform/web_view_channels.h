// Channel messages to the page of the window's web view: each one is a call
// to the receiver that the page's own bridge bindings registered.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "core/bridge/channel.h"

namespace brenvale::platform {

class WebViewChannels : public ChannelSender {
 public:
  WebViewChannels();
  // Main thread; null when the view goes away.
  void attach(WebKitWebView* view);
  // Any thread: the message is delivered on the main thread, in order.
  void send(std::int64_t channel, const Json& message) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The script that delivers one message (JSON is valid JavaScript).
std::string channel_delivery_script(std::int64_t channel, const Json& message);

}  // namespace brenvale::platform
