// The window-state file with the real application under Xvfb and a window
// manager: written at quit, restored at the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/tests/xvfb_display.h"

#ifndef BRENVALE_TEST_BINARY
#error "BRENVALE_TEST_BINARY must name the test build of the application"
#endif

namespace brenvale::platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::wait_until;

// Runs the real application as a child process on a private X display, drives its window with
// command-line X tools, and checks the state file it leaves in a temporary home. A test usually
// seeds the file, starts the application, waits for the window to reach a size or state, quits,
// and reads the file back; some then start again to check the restore. The window id found by
// start() feeds every later query. Tool output arrives here as text, empty when a command prints
// nothing, which the polling callers take as "not yet".
std::string capture(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>/dev/null").c_str(), "r"),
                                             ::pclose);
  std::string out;
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

// The -1 defaults survive when the tool's output can't be parsed, so a poll for a real size just
// fails to match and tries again.
struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
};

// Each test gets its own home directory and display. The application inherits both through the
// environment, so SetUp has to finish before start() is called.
class DesktopWindowState : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "brenvale-desktop-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, which is why it gets the string's own
    // buffer.
    home_ = ::mkdtemp(templ.data());
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    // The constructor also sets DISPLAY for this process. The window manager is needed because
    // maximise, minimise and full screen are requests that it carries out.
    display_ = std::make_unique<testing::XvfbDisplay>(/*window_manager=*/true);
    ASSERT_TRUE(display_->ok());
    config_dir_ = home_ / "config" / "com.tarnwick.brenvale";
  }
  void TearDown() override {
    // The application goes first, while its display still exists, and the home directory last,
    // after the exit steps have written to it.
    quit();
    display_.reset();
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  fs::path state_file() const { return config_dir_ / ".window-state.json"; }

  void write_state(const std::string& text) {
    fs::create_directories(config_dir_);
    std::ofstream(state_file()) << text;
  }

  json read_state() const {
    std::ifstream in(state_file());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a missing or damaged file gives a discarded value, for which contains()
    // and is_object() are false, so a test can report it as a failure.
    return json::parse(text.str(), nullptr, false);
  }

  // Both position pairs get the same values, so a test can expect one known position in either.
  // nlohmann::json sorts its keys, so this text has another key order than the application's own
  // file.
  static std::string saved(int width, int height, int x, int y, bool maximized = false) {
    return json{{"main",
                 {{"width", width},
                  {"height", height},
                  {"x", x},
                  {"y", y},
                  {"prev_x", x},
                  {"prev_y", y},
                  {"maximized", maximized},
                  {"visible", true},
                  {"decorated", true},
                  {"fullscreen", false}}}}
        .dump(2);
  }

  // Starts the application and waits for its window to be mapped.
  void start() {
    app_ = testing::spawn({BRENVALE_TEST_BINARY});
    ASSERT_GT(app_, 0);
    ASSERT_TRUE(wait_until([this] {
      window_ = capture("xdotool search --onlyvisible --name '^Brenvale by Tarnwick Ltd$'");
      // Only the first id is kept. The newline has to go because window_ is pasted into the middle
      // of shell commands.
      if (auto nl = window_.find('\n'); nl != std::string::npos) window_.resize(nl);
      return !window_.empty();
    })) << "the window did not appear";
  }

  // Quits the way a session ending does and waits for the exit steps.
  void quit() {
    // Makes a second call harmless: TearDown calls this even when the test has already quit the
    // application.
    if (app_ <= 0) return;
    // stop() sends SIGTERM and polls 200 times at 50 ms, about 10 seconds, before SIGKILL. A
    // killed process has not exited normally, so the check below fails for it.
    const int status = testing::stop(app_);
    app_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  Geometry geometry() {
    Geometry g;
    const std::string out = capture("xdotool getwindowgeometry " + window_);
    const auto pos = out.find("Position: ");
    const auto size = out.find("Geometry: ");
    if (pos != std::string::npos) std::sscanf(out.c_str() + pos, "Position: %d,%d", &g.x, &g.y);
    if (size != std::string::npos) {
      std::sscanf(out.c_str() + size, "Geometry: %dx%d", &g.width, &g.height);
    }
    return g;
  }

  bool has_state(const std::string& atom) {
    return capture("xprop -id " + window_ + " _NET_WM_STATE").find(atom) != std::string::npos;
  }

  // Polls because the window manager and the application handle a resize some time after it is
  // requested.
  bool size_is(int width, int height) {
    return wait_until([&] {
      auto g = geometry();
      return g.width == width && g.height == height;
    });
  }

  fs::path home_, config_dir_;
  std::unique_ptr<testing::XvfbDisplay> display_;
  pid_t app_ = -1;
  std::string window_;
};

TEST_F(DesktopWindowState, FirstStartWritesTheFileAtQuitAndTheNextStartRestoresTheSize) {
  start();
  EXPECT_TRUE(size_is(1280, 800)) << "the configured size on a first start";
  EXPECT_FALSE(fs::exists(state_file())) << "the file changes only at exit";

  std::system(("xdotool windowsize " + window_ + " 1000 700").c_str());
  ASSERT_TRUE(size_is(1000, 700));
  // The resize is recorded once GTK has handled it; the close refresh
  // takes the size again in any case.
  quit();

  const json state = read_state();
  ASSERT_TRUE(state.contains("main")) << state.dump();
  EXPECT_EQ(state["main"]["width"], 1000);
  EXPECT_EQ(state["main"]["height"], 700);
  // Two-space pretty text with the keys in the file's order.
  std::ifstream in(state_file());
  std::stringstream text;
  text << in.rdbuf();
  // Compared as raw text because parsing would lose the key order and the indentation. The match
  // stops before the value of x, which this test does not fix.
  EXPECT_NE(text.str().find("{\n  \"main\": {\n    \"width\": 1000,\n    \"height\": 700,\n"
                            "    \"x\": "),
            std::string::npos)
      << text.str();

  start();
  EXPECT_TRUE(size_is(1000, 700)) << "restored at the next start";
}

TEST_F(DesktopWindowState, MaximisedAtQuitReopensMaximisedAndKeepsTheSizeFromBefore) {
  write_state(saved(1000, 700, 100, 80));
  start();
  ASSERT_TRUE(size_is(1000, 700));
  std::system(("wmctrl -i -r " + window_ + " -b add,maximized_vert,maximized_horz").c_str());
  ASSERT_TRUE(wait_until([&] { return has_state("_NET_WM_STATE_MAXIMIZED_VERT"); }));
  // The state can be set before the window has grown. Waiting for a width above 1000 makes sure
  // that the 1000 read after quitting is the earlier size and not the current one.
  ASSERT_TRUE(wait_until([&] { return geometry().width > 1000; }));
  quit();
  json state = read_state();
  EXPECT_EQ(state["main"]["maximized"], true) << state.dump();
  EXPECT_EQ(state["main"]["width"], 1000);
  EXPECT_EQ(state["main"]["height"], 700);

  start();
  EXPECT_TRUE(wait_until([&] { return has_state("_NET_WM_STATE_MAXIMIZED_VERT"); }))
      << "opens maximised again";
  // This run was maximised from the start, so the width of 1000 has to be carried over from the
  // file.
  quit();
  state = read_state();
  EXPECT_EQ(state["main"]["maximized"], true);
  EXPECT_EQ(state["main"]["width"], 1000);
}

// Quitting maximised or in full screen keeps the size and position the user
// had before; leaving that state after the next start gives them back.
TEST_F(DesktopWindowState, MaximisedOrFullScreenAtQuitKeepTheSizeAndPositionFromBefore) {
  // The name is also the key in the state file, wm_state is what wmctrl is given, and atom is what
  // xprop shows once the state is in effect.
  const struct {
    const char* name;
    const char* wm_state;
    const char* atom;
  } cases[] = {
      {"maximized", "maximized_vert,maximized_horz", "_NET_WM_STATE_MAXIMIZED_VERT"},
      {"fullscreen", "fullscreen", "_NET_WM_STATE_FULLSCREEN"},
  };
  for (const auto& c : cases) {
    // Both cases share one home directory, so each starts by replacing the file the last one left.
    write_state(saved(1000, 700, 100, 80));
    start();
    ASSERT_TRUE(size_is(1000, 700)) << c.name;
    std::system(("wmctrl -i -r " + window_ + " -b add," + c.wm_state).c_str());
    ASSERT_TRUE(wait_until([&] { return has_state(c.atom); })) << c.name;
    ASSERT_TRUE(wait_until([&] { return geometry().width > 1000; })) << c.name;
    quit();
    json state = read_state()["main"];
    EXPECT_EQ(state[c.name], true) << c.name << ": " << state.dump();
    EXPECT_EQ(state["width"], 1000) << c.name;
    EXPECT_EQ(state["height"], 700) << c.name;
    // While the window is zoomed, the earlier position is expected in prev_x and prev_y. After the
    // second run leaves that state, x and y are expected to hold it.
    EXPECT_EQ(state["prev_x"], 100) << c.name;
    EXPECT_EQ(state["prev_y"], 80) << c.name;

    start();
    ASSERT_TRUE(wait_until([&] { return has_state(c.atom); })) << c.name << ": zoomed again";
    std::system(("wmctrl -i -r " + window_ + " -b remove," + c.wm_state).c_str());
    EXPECT_TRUE(size_is(1000, 700)) << c.name << ": the size from before";
    quit();
    state = read_state()["main"];
    EXPECT_EQ(state[c.name], false) << c.name << ": " << state.dump();
    EXPECT_EQ(state["x"], 100) << c.name << ": the position from before";
    EXPECT_EQ(state["y"], 80) << c.name;
    EXPECT_EQ(state["width"], 1000) << c.name;
  }
}

TEST_F(DesktopWindowState, MinimisedAtQuitKeepsSizeAndPositionFromBefore) {
  write_state(saved(1000, 700, 200, 150));
  start();
  ASSERT_TRUE(size_is(1000, 700));
  std::system(("xdotool windowminimize " + window_).c_str());
  ASSERT_TRUE(wait_until([&] { return has_state("_NET_WM_STATE_HIDDEN"); }));
  quit();
  const json state = read_state();
  EXPECT_EQ(state["main"]["width"], 1000) << state.dump();
  EXPECT_EQ(state["main"]["height"], 700);
  EXPECT_EQ(state["main"]["x"], 200);
  EXPECT_EQ(state["main"]["y"], 150);
}

TEST_F(DesktopWindowState, APositionOffEveryMonitorIsNotAppliedButTheSizeIs) {
  // The test screen is 1920x1080, so 5000,4000 lies beyond it. Where the window lands instead is
  // left open; only the bounds are checked.
  write_state(saved(1000, 700, 5000, 4000));
  start();
  ASSERT_TRUE(size_is(1000, 700));
  const Geometry g = geometry();
  EXPECT_LT(g.x, 1920);
  EXPECT_LT(g.y, 1080);
}

TEST_F(DesktopWindowState, ADamagedFileOpensNormallyAndIsOverwrittenAtExit) {
  // Cut off in the middle of a number, so the text is not valid JSON and the configured 1280x800
  // is expected instead.
  write_state("{\"main\": {\"width\": 12");
  start();
  EXPECT_TRUE(size_is(1280, 800));
  quit();
  const json state = read_state();
  ASSERT_TRUE(state.is_object()) << "rewritten as a valid file";
  EXPECT_EQ(state["main"]["width"], 1280);
}

}  // namespace
}  // namespace brenvale::platform
