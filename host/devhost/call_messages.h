// Channel messages of the dev host: a bridge call runs on the HTTP thread
// that received it, so what a service sends while the call runs is collected
// for that thread and returned with the call's answer ("messages").
#pragma once

#include "core/bridge/channel.h"

namespace brenvale::devhost {

class CallMessages : public ChannelSender {
 public:
  // Collects this thread's messages for as long as it lives.
  class Collect {
   public:
    Collect();
    ~Collect();
    Collect(const Collect&) = delete;
    Collect& operator=(const Collect&) = delete;
    // [{"channel": n, "message": ...}, ...] in the order sent.
    const Json& messages() const { return messages_; }

   private:
    friend class CallMessages;
    Json messages_ = Json::array();
    Collect* outer_;
  };

  // Messages sent on a thread that is not inside a call are dropped.
  void send(std::int64_t channel, const Json& message) override;
};

}  // namespace brenvale::devhost
