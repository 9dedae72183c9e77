// How the web view paints where the system has no GPU to reach.
#pragma once

#include <filesystem>

namespace brenvale::platform {

// Whether a device node through which GL can reach a GPU exists under
// `dev_root`: a DRM render node, or the proprietary NVIDIA driver's control
// node (which does not always come with one).
bool gpu_device_present(const std::filesystem::path& dev_root = "/dev");

// Without a GPU the system's GL is a software rasteriser, and the web view's
// GPU painting then runs every drawing through an emulated GPU: slower than
// painting on the CPU, above all the first time each kind of drawing is met.
// So the web processes are started painting on the CPU (they still composite
// through GL). Leaves an existing choice in the environment alone. Call it
// before any other thread starts: it changes the environment.
void paint_on_cpu_without_gpu(const std::filesystem::path& dev_root = "/dev");

}  // namespace brenvale::platform
