// Hands work to the thread that runs the GTK main loop.
#pragma once

#include <functional>

namespace brenvale::platform {

// Queues `task` on the default main context; safe from any thread. Tasks
// queued after the loop has ended are dropped with the process.
void post_to_main(std::function<void()> task);

}  // namespace brenvale::platform
