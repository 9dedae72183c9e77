#include "platform/cpu_painting.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace brenvale::platform {

namespace {

// The web process reads it when it starts; set, it rasterises with Skia on the CPU.
constexpr const char* kCpuPaintingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

bool node_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

bool gpu_device_present(const std::filesystem::path& dev_root) {
  if (node_exists(dev_root / "nvidiactl")) return true;
  // Error codes throughout: an unreadable directory means no GPU, never a failed start.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dev_root / "dri", error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

void paint_on_cpu_without_gpu(const std::filesystem::path& dev_root) {
  if (gpu_device_present(dev_root)) return;
  setenv(kCpuPaintingVariable, "1", /*overwrite=*/0);
}

}  // namespace brenvale::platform
