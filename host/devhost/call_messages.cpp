/*
 * Routes each sent message to the innermost Collect alive on the sending thread, through a
 * thread-local pointer that the constructor sets and the destructor restores.
 */
#include "devhost/call_messages.h"

namespace brenvale::devhost {

namespace {
thread_local CallMessages::Collect* current = nullptr;
}

CallMessages::Collect::Collect() : outer_(current) { current = this; }

CallMessages::Collect::~Collect() { current = outer_; }

void CallMessages::send(std::int64_t channel, const Json& message) {
  if (current == nullptr) return;
  current->messages_.push_back({{"channel", channel}, {"message", message}});
}

}  // namespace brenvale::devhost
