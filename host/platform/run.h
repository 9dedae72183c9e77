#pragma once

namespace brenvale {

// Starts the application and returns when its event loop ends.
int run();

}  // namespace brenvale
