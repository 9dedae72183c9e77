// Messages from the host to the page on a channel the page opened for one
// call (an operation's progress). The page passes the channel's number in
// the call's arguments; messages for it arrive in order while the call runs.
#pragma once

#include <cstdint>

#include "core/bridge/command.h"

namespace brenvale {

class ChannelSender {
 public:
  virtual ~ChannelSender() = default;
  // Safe to call from any thread.
  virtual void send(std::int64_t channel, const Json& message) = 0;
};

// Reads the optional channel number of a call's arguments.
std::optional<std::int64_t> optional_channel(const Json& args, std::string_view key);

}  // namespace brenvale
