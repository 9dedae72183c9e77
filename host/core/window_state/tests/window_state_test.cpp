/*
 * Checks how window positions and sizes are saved, tracked and restored, from the JSON text up to
 * a whole run of the program. The file tests cover reading and writing a StateTable, damaged input
 * included. The tracker tests play window events into a Tracker in the order a desktop would send
 * them, then look at the table or at the RestorePlan a second Tracker makes from it. The last test
 * joins both halves through WindowStateStore: set up, create the window, report it at exit, write,
 * and start again from the same directory.
 */
#include "core/window_state/window_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/window_state/tracker.h"
#include "core/window_state/window_state_service.h"
#include "tests/support/temp_dir.h"

namespace brenvale::window_state {
namespace {

namespace fs = std::filesystem;

const std::vector<Rect> kOneMonitor = {{0, 0, 1920, 1080}};
// The second monitor adjoins the first on the right and covers x from 1920 to 4479.
const std::vector<Rect> kTwoMonitors = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};

using brenvale::testing::TempDir;

// Size comes before position here, as in WindowState. The flags keep the Snapshot defaults:
// decorated and visible, and neither maximised, minimised nor full screen.
Snapshot normal_window(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y) {
  return Snapshot{.width = w, .height = h, .x = x, .y = y};
}

TEST(WindowStateFile, WritesTheTableAsTwoSpacePrettyJsonInKeyOrder) {
  // WindowState is filled by position in these tests, and the expected text below shows the order:
  // size, position, previous position, then maximized, visible, decorated and fullscreen.
  // Reordering its fields would silently change what the other tests mean.
  StateTable table{{"main", {1280, 800, 40, -20, 10, 5, false, true, true, false}}};
  EXPECT_EQ(to_json_text(table),
            "{\n"
            "  \"main\": {\n"
            "    \"width\": 1280,\n"
            "    \"height\": 800,\n"
            "    \"x\": 40,\n"
            "    \"y\": -20,\n"
            "    \"prev_x\": 10,\n"
            "    \"prev_y\": 5,\n"
            "    \"maximized\": false,\n"
            "    \"visible\": true,\n"
            "    \"decorated\": true,\n"
            "    \"fullscreen\": false\n"
            "  }\n"
            "}");
  // Reading the text back must give an equal table, so no member may be lost or rounded on the
  // way.
  EXPECT_EQ(from_json_text(to_json_text(table)), table);
}

// Text that can't be parsed as an object costs the whole table, while a bad entry costs only
// itself. An entry needs all ten members with values that fit their types: the "member missing"
// row lacks just prev_y, and 4294967296 is 2^32, which cut down to 32 bits would pass for a valid
// 0.
TEST(WindowStateFile, DamagedTextGivesAnEmptyTableOrDropsOnlyTheBadEntry) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t entries;
  };
  const Case cases[] = {
      {"empty file", "", 0},
      {"truncated", "{\"main\": {\"width\": 12", 0},
      {"not an object", "[1, 2, 3]", 0},
      {"binary junk", "\x01\x02\xff\xfe", 0},
      {"entry not an object", "{\"main\": 7}", 0},
      {"member missing",
       R"({"main": {"width": 1, "height": 2, "x": 0, "y": 0, "prev_x": 0, "maximized": false,
           "visible": true, "decorated": true, "fullscreen": false}})",
       0},
      {"negative width",
       R"({"main": {"width": -1, "height": 2, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
           "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
       0},
      {"x beyond 32 bits",
       R"({"main": {"width": 1, "height": 2, "x": 4294967296, "y": 0, "prev_x": 0, "prev_y": 0,
           "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
       0},
      {"one good, one bad",
       R"({"main": {"width": 1, "height": 2, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
           "maximized": false, "visible": true, "decorated": true, "fullscreen": false},
           "other": {"width": "wide"}})",
       1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(from_json_text(c.text).size(), c.entries) << c.name;
  }
}

TEST(WindowStateFile, MissingFileReadsEmptyAndWritingCreatesTheDirectory) {
  TempDir dir;
  // Neither of the two levels exists yet, so the write has to create both.
  const fs::path config = dir.path() / "deeper" / "config";
  EXPECT_TRUE(read_file(config).empty());

  StateTable table{{"main", {900, 600, 1, 2, 3, 4, true, true, false, false}}};
  ASSERT_TRUE(write_file(config, table));
  EXPECT_EQ(read_file(config), table);
  // Only the file itself is left behind, no temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1);
}

TEST(WindowStateFile, WriteFailureIsReportedNotThrown) {
  TempDir dir;
  const fs::path blocker = dir.path() / "file";
  // The unnamed stream is closed at the end of this statement. A regular file now stands where a
  // directory is needed, so "config" can't be created beneath it.
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(write_file(blocker / "config", {{"main", {}}}));
}

TEST(WindowStateTracker, CornerOnAMonitor) {
  struct Case {
    const char* name;
    std::int32_t x, y;
    std::uint32_t w, h;
    bool expected;
  };
  // In the second row the corner is at (-700 + 800, -500 + 600) = (100, 100), which is inside. In
  // the third the left edge is at 1920, the first column past a monitor that ends at 1919. The
  // fourth runs from -10 to 3990 both ways, so it covers the screen without a corner on it.
  const Case cases[] = {
      {"fully inside", 100, 100, 800, 600, true},
      {"only the bottom-right corner inside", -700, -500, 800, 600, true},
      {"right of the monitor", 1920, 0, 800, 600, false},
      {"spans the monitor with no corner on it", -10, -10, 4000, 4000, false},
      {"far away", 5000, 5000, 100, 100, false},
      {"negative beyond", -5000, 0, 100, 100, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_corner_on_a_monitor(c.x, c.y, c.w, c.h, kOneMonitor), c.expected) << c.name;
  }
  // x = 3000 lies past the first monitor but on the second, so one match in the list is enough.
  EXPECT_TRUE(has_corner_on_a_monitor(3000, 100, 800, 600, kTwoMonitors));
}

TEST(WindowStateTracker, FirstStartRecordsTheWindowAndWritesOneEntryAtExit) {
  // A directory that doesn't exist reads as an empty table, just as on a first start.
  Tracker tracker(read_file("/nonexistent/dir"));
  const auto plan = tracker.window_created("main", normal_window(1280, 800, 300, 120), kOneMonitor);
  EXPECT_EQ(plan, RestorePlan{.show_and_focus = true});

  // The move shifts the recorded 300 into prev_x and stores 320 in x. The refresh at exit writes x
  // again but leaves prev_x alone, which is why 300 is still there below.
  tracker.moved("main", 320, 140, false);
  tracker.resized("main", 1000, 700, false, false);
  const auto table = tracker.at_exit({{"main", normal_window(1000, 700, 320, 140)}});
  ASSERT_EQ(table.size(), 1u);
  const WindowState& s = table.at("main");
  EXPECT_EQ(s.width, 1000u);
  EXPECT_EQ(s.height, 700u);
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.prev_x, 300);
  EXPECT_TRUE(s.visible);
  EXPECT_TRUE(s.decorated);
}

// With a saved state the plan comes from that state and the monitors alone; the 1280 by 800 the
// new window reports is ignored. A position or size missing from an expected plan means the window
// keeps its own.
TEST(WindowStateTracker, RestorePlans) {
  struct Case {
    const char* name;
    WindowState saved;
    std::vector<Rect> monitors;
    RestorePlan expected;
  };
  // In the second row the window would span x 2500 to 3500, beyond the single monitor's 1920, so
  // the position is dropped and the size kept. Attaching the second monitor brings the position
  // back. In the last row a width of 0 drops the size, but the corner at (5, 5) still counts for
  // the position.
  const Case cases[] = {
      {"normal window on its monitor",
       {1000, 700, 50, 60, 10, 10, false, true, true, false},
       kOneMonitor,
       {.decorated = true, .position = {{50, 60}}, .size = {{1000, 700}}}},
      {"saved on a monitor that is gone: size only",
       {1000, 700, 2500, 100, 2400, 100, false, true, true, false},
       kOneMonitor,
       {.decorated = true, .size = {{1000, 700}}}},
      {"the same with the second monitor attached",
       {1000, 700, 2500, 100, 2400, 100, false, true, true, false},
       kTwoMonitors,
       {.decorated = true, .position = {{2500, 100}}, .size = {{1000, 700}}}},
      {"maximised: the position before maximising",
       {1000, 700, 0, 0, 200, 150, true, true, true, false},
       kOneMonitor,
       {.decorated = true, .position = {{200, 150}}, .size = {{1000, 700}}, .maximize = true}},
      {"full screen, undecorated, hidden",
       {800, 600, 5, 5, 5, 5, false, false, false, true},
       kOneMonitor,
       {.decorated = false,
        .position = {{5, 5}},
        .size = {{800, 600}},
        .fullscreen = true,
        .show_and_focus = false}},
      {"a zero size is not applied",
       {0, 600, 5, 5, 5, 5, false, true, true, false},
       kOneMonitor,
       {.decorated = true, .position = {{5, 5}}}},
  };
  for (const auto& c : cases) {
    Tracker tracker({{"main", c.saved}});
    EXPECT_EQ(tracker.window_created("main", normal_window(1280, 800, 0, 0), c.monitors),
              c.expected)
        << c.name;
    // The table must stay as loaded, or merely opening the window would change what is saved.
    EXPECT_EQ(tracker.table().at("main"), c.saved) << c.name << ": restoring records nothing";
  }
}

// An entry with nothing in it is treated like a missing one: the window's present state is
// recorded over it instead of being restored from it.
TEST(WindowStateTracker, AnAllZeroStateCountsAsNone) {
  Tracker tracker({{"main", WindowState{}}});
  EXPECT_EQ(tracker.window_created("main", normal_window(1280, 800, 7, 8), kOneMonitor),
            RestorePlan{.show_and_focus = true});
  EXPECT_EQ(tracker.table().at("main").width, 1280u);
}

TEST(WindowStateTracker, MaximisedAtQuitKeepsTheSizeFromBeforeMaximising) {
  Tracker tracker;
  tracker.window_created("main", normal_window(1000, 700, 100, 50), kOneMonitor);
  // Maximising moves the window to the corner and resizes it.
  tracker.moved("main", 0, 0, false);
  tracker.resized("main", 1920, 1080, false, true);
  // For a maximised window the refresh at exit takes only the flags, so 1920 by 1080 does not
  // replace the size.
  const auto table = tracker.at_exit(
      {{"main", Snapshot{.width = 1920, .height = 1080, .x = 0, .y = 0, .maximized = true}}});
  const WindowState& s = table.at("main");
  EXPECT_TRUE(s.maximized);
  EXPECT_EQ(s.width, 1000u);
  EXPECT_EQ(s.height, 700u);
  EXPECT_EQ(s.prev_x, 100);
  EXPECT_EQ(s.prev_y, 50);

  // The next start puts it back where it was before, then maximises.
  Tracker next(table);
  // Because the saved state is maximised, the plan takes its position from prev_x and prev_y
  // instead of x and y.
  const auto plan = next.window_created("main", normal_window(1280, 800, 0, 0), kOneMonitor);
  EXPECT_EQ(plan.position, (std::pair<std::int32_t, std::int32_t>{100, 50}));
  EXPECT_EQ(plan.size, (std::pair<std::uint32_t, std::uint32_t>{1000, 700}));
  EXPECT_TRUE(plan.maximize);
}

// Maximising and going full screen move the window several times on the
// way (as a window manager does: 99,79 then -1,-1 then 0,0); quitting then
// keeps the user's size, and the position before in prev_x and prev_y.
TEST(WindowStateTracker, MaximisedOrFullScreenAtQuitKeepsTheUsersPositionAndSize) {
  const struct {
    const char* name;
    Snapshot at_quit;
  } cases[] = {
      {"maximised", {.width = 1600, .height = 981, .x = 0, .y = 0, .maximized = true}},
      {"full screen", {.width = 1600, .height = 1000, .x = 0, .y = 0, .fullscreen = true}},
  };
  for (const auto& c : cases) {
    Tracker tracker;
    tracker.window_created("main", normal_window(1000, 700, 100, 50), kOneMonitor);
    // The first zoomed move stores (100, 50) as the previous position and marks the window as
    // zoomed; the next two change only x and y. Were they treated as ordinary moves, the previous
    // position would end as (-1, -1).
    tracker.moved("main", 99, 49, false, true);
    tracker.moved("main", -1, -1, false, true);
    tracker.moved("main", 0, 0, false, true);
    // The last argument is true for full screen as well, which keeps the screen's size out of the
    // table.
    tracker.resized("main", c.at_quit.width, c.at_quit.height, false, true);
    const WindowState s = tracker.at_exit({{"main", c.at_quit}}).at("main");
    EXPECT_EQ(s.width, 1000u) << c.name;
    EXPECT_EQ(s.height, 700u) << c.name;
    EXPECT_EQ(s.prev_x, 100) << c.name;
    EXPECT_EQ(s.prev_y, 50) << c.name;
    EXPECT_EQ(s.maximized, c.at_quit.maximized) << c.name;
    EXPECT_EQ(s.fullscreen, c.at_quit.fullscreen) << c.name;

    // The next start puts it where the user had it, then zooms; moves made
    // zoomed keep that position, and leaving the zoomed state moves it back.
    Tracker next({{"main", s}});
    const auto plan = next.window_created("main", normal_window(1280, 800, 0, 0), kOneMonitor);
    EXPECT_EQ(plan.position, (std::pair<std::int32_t, std::int32_t>{100, 50})) << c.name;
    EXPECT_EQ(plan.size, (std::pair<std::uint32_t, std::uint32_t>{1000, 700})) << c.name;
    // Creating the window from a zoomed state has already marked it as zoomed. Without that mark
    // this move would copy the saved x and y, (0, 0), over the previous position.
    next.moved("main", -1, -1, false, true);
    next.moved("main", 0, 0, false, true);
    // Taking the table at exit doesn't end the tracker; it refreshes and returns a copy, so the
    // test can look at the state midway and go on.
    EXPECT_EQ(next.at_exit({{"main", c.at_quit}}).at("main").prev_x, 100) << c.name;
    // An unzoomed move clears the mark and puts (100, 50) back into x and y, where the next start
    // looks for an ordinary window.
    next.moved("main", 100, 50, false, false);
    const WindowState back = next.at_exit({{"main", normal_window(1000, 700, 100, 50)}}).at("main");
    EXPECT_EQ(back.x, 100) << c.name;
    EXPECT_EQ(back.y, 50) << c.name;
    EXPECT_EQ(back.width, 1000u) << c.name;
    EXPECT_FALSE(back.maximized || back.fullscreen) << c.name;
  }
}

TEST(WindowStateTracker, MinimisedAtQuitKeepsSizeAndPositionFromBefore) {
  Tracker tracker;
  tracker.window_created("main", normal_window(1000, 700, 100, 50), kOneMonitor);
  // A minimised window reports a place far off the screen and a tiny size. Both events carry the
  // minimised flag and are dropped, and at exit the flag in the snapshot keeps the same numbers
  // out again.
  tracker.moved("main", -32000, -32000, true);
  tracker.resized("main", 160, 28, true, false);
  const auto table = tracker.at_exit(
      {{"main",
        Snapshot{.width = 160, .height = 28, .x = -32000, .y = -32000, .minimized = true}}});
  const WindowState& s = table.at("main");
  EXPECT_EQ(s.width, 1000u);
  EXPECT_EQ(s.height, 700u);
  EXPECT_EQ(s.x, 100);
  EXPECT_EQ(s.y, 50);
}

TEST(WindowStateTracker, CloseRefreshesFlagsAlwaysAndSizeOnlyWhenNotEmpty) {
  Tracker tracker;
  tracker.window_created("main", normal_window(1000, 700, 100, 50), kOneMonitor);
  // Since this snapshot is full screen, the refresh copies the four flags and stops there: neither
  // the zero size nor the position (30, 40) reaches the table.
  tracker.close_requested("main", Snapshot{.width = 0,
                                           .height = 0,
                                           .x = 30,
                                           .y = 40,
                                           .fullscreen = true,
                                           .decorated = false,
                                           .visible = true});
  const WindowState s = tracker.table().at("main");
  EXPECT_EQ(s.width, 1000u);
  EXPECT_EQ(s.x, 100) << "a full-screen window's position is the screen's";
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.decorated);

  // A closed window's entry is kept when the others are refreshed at exit.
  tracker.window_created("other", normal_window(400, 300, 0, 0), kOneMonitor);
  // Only "other" is reported as open, so "main" must come through with the state it had when it
  // was closed.
  const auto table = tracker.at_exit({{"other", normal_window(410, 310, 0, 0)}});
  EXPECT_EQ(table.at("main"), s);
  EXPECT_EQ(table.at("other").width, 410u);
}

TEST(WindowStateTracker, MovesAndResizesDuringARestoreAreNotRecorded) {
  Tracker tracker({{"main", {1000, 700, 50, 60, 50, 60, false, true, true, false}}});
  {
    auto guard = tracker.restoring();
    tracker.window_created("main", normal_window(1280, 800, 0, 0), kOneMonitor);
    tracker.moved("main", 0, 0, false);
    tracker.resized("main", 1280, 800, false, false);
  }
  // The saved 50 and 1000 stand; the 0 and 1280 came from events that arrived while the guard was
  // held.
  EXPECT_EQ(tracker.table().at("main").x, 50);
  EXPECT_EQ(tracker.table().at("main").width, 1000u);
  // The guard ended with the block, so moves count again: 50 passes to prev_x and 70 becomes x.
  tracker.moved("main", 70, 80, false);
  EXPECT_EQ(tracker.table().at("main").x, 70);
  EXPECT_EQ(tracker.table().at("main").prev_x, 50);
}

}  // namespace
}  // namespace brenvale::window_state

namespace brenvale::window_state {
namespace {

TEST(WindowStateStore, DamagedFileStartsEmptyAndIsOverwrittenAtExit) {
  TempDir dir;
  // The text breaks off inside the entry, so nothing of it can be used and set_up starts with an
  // empty table. The stream closes at the end of the statement, before the store reads the file.
  std::ofstream(dir.path() / kFileName) << "{\"main\": {\"width\": 1280,";
  WindowStateStore store(dir.path());
  store.set_up();
  EXPECT_EQ(store.tracker().window_created("main", normal_window(1280, 800, 10, 20), kOneMonitor),
            RestorePlan{.show_and_focus = true});
  // The snapshot has to be handed over before on_exit writes the file. The 1100 and 15 checked
  // below come from here, not from the 1280 and 10 recorded at creation.
  store.window_open_at_exit("main", normal_window(1100, 750, 15, 25));
  store.on_exit();
  const auto written = read_file(dir.path());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.at("main").width, 1100u);
  EXPECT_EQ(written.at("main").x, 15);

  // The next run restores it.
  WindowStateStore next(dir.path());
  next.set_up();
  EXPECT_EQ(next.tracker().window_created("main", normal_window(1280, 800, 0, 0), kOneMonitor).size,
            (std::pair<std::uint32_t, std::uint32_t>{1100, 750}));
}

}  // namespace
}  // namespace brenvale::window_state
