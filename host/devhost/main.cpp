#include <cstdio>

int main() {
  std::fprintf(stderr, "brenvale-devhost: not built yet\n");
  return 1;
}
