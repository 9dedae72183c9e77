#include "platform/run.h"

#include <cstdio>

namespace brenvale {

int run() {
  std::fprintf(stderr, "brenvale: the window is not built yet\n");
  return 101;
}

}  // namespace brenvale
