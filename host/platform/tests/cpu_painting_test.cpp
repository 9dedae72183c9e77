// Whether the web view paints on the CPU: decided from the device nodes alone.
#include "platform/cpu_painting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace brenvale::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// Gives each test an empty temporary directory in place of the device directory, and starts it
// with the variable unset. The environment belongs to the whole process, so the value found at the
// start is put back afterwards.
class DevRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brenvale-dev-XXXXXX").string();
    // The trailing XXXXXX is replaced in place, so `pattern` names the real directory only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    if (const char* value = std::getenv(kVariable)) saved_ = value;
    unsetenv(kVariable);
  }
  void TearDown() override {
    fs::remove_all(root_);
    if (saved_) {
      setenv(kVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }
  // An ordinary file stands in for a device node, so no graphics hardware is needed; parents such
  // as `dri` are made first.
  void add(const std::string& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative).put('\0');
  }
  fs::path root_;
  std::optional<std::string> saved_;
};

TEST_F(DevRoot, FindsAGpuOnlyThroughARenderNodeOrNvidiasControlNode) {
  struct Case {
    std::vector<std::string> nodes;
    bool gpu;
  };
  // The by-path entry has "render" in its name but is no `renderD` node directly under `dri`, so
  // it must not count.
  const std::vector<Case> cases = {
      {{}, false},
      {{"dri/card0"}, false},  // a display controller alone renders nothing
      {{"dri/by-path/pci-0000:00:02.0-render"}, false},
      {{"dri/card0", "dri/renderD128"}, true},
      {{"nvidiactl", "nvidia0"}, true},
  };
  for (const auto& c : cases) {
    // Nodes of the case before would otherwise still be found.
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& node : c.nodes) add(node);
    EXPECT_EQ(gpu_device_present(root_), c.gpu) << ::testing::PrintToString(c.nodes);
  }
}

TEST_F(DevRoot, PaintsOnTheCpuWithoutAGpu) {
  paint_on_cpu_without_gpu(root_);
  ASSERT_NE(std::getenv(kVariable), nullptr);
  EXPECT_STREQ(std::getenv(kVariable), "1");
}

TEST_F(DevRoot, LeavesTheEnvironmentAloneWithAGpu) {
  add("dri/renderD128");
  paint_on_cpu_without_gpu(root_);
  EXPECT_EQ(std::getenv(kVariable), nullptr);
}

TEST_F(DevRoot, KeepsAChoiceAlreadyMade) {
  // The root has no GPU node, so "0" would turn into "1" if an existing value were overwritten.
  setenv(kVariable, "0", 1);
  paint_on_cpu_without_gpu(root_);
  EXPECT_STREQ(std::getenv(kVariable), "0");
}

}  // namespace
}  // namespace brenvale::platform
