// The real GTK file panels, answered by the test in place of a user.
#include "platform/file_panels.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "platform/tests/xvfb_display.h"

namespace brenvale::platform {
namespace {

namespace fs = std::filesystem;

// Shows real panels over a plain window. A panel call blocks until it is answered, so the tests
// make it on another thread with `std::async`, while their own thread turns the main loop and
// plays the user.
class FilePanelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(testing::gtk_test_display()); }
  virtual bool through_portal() const { return false; }

  void SetUp() override {
    // A case runs only with its own kind of panel: GTK_USE_PORTAL set to 1 for the portal, any
    // other value, or none, for the rest.
    if (through_portal() != (g_strcmp0(g_getenv("GTK_USE_PORTAL"), "1") == 0)) {
      GTEST_SKIP() << "this case runs with the other panel kind";
    }
    std::string templ = (fs::temp_directory_path() / "brenvale-panels-XXXXXX").string();
    dir_ = ::mkdtemp(templ.data());
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(window_);
    slot_->set(GTK_WINDOW(window_));
  }
  void TearDown() override {
    // This also runs after a skip in SetUp, when neither the window nor the directory was made.
    if (window_ == nullptr) return;
    // Emptied first, so that the slot does not keep a pointer to a destroyed window.
    slot_->set(nullptr);
    gtk_widget_destroy(window_);
    fs::remove_all(dir_);
  }

  // The panel's dialog once it is on screen.
  GtkFileChooser* shown_panel() {
    // Looks through the toplevel windows each time the condition is tried. A dialog counts only
    // once it is mapped, and null comes back when the wait ends without one. The list is freed,
    // the windows in it are not owned.
    GtkFileChooser* found = nullptr;
    testing::spin_until([&] {
      GList* toplevels = gtk_window_list_toplevels();
      for (GList* l = toplevels; l != nullptr; l = l->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) {
          found = GTK_FILE_CHOOSER(l->data);
        }
      }
      g_list_free(toplevels);
      return found != nullptr;
    });
    return found;
  }

  // Calling `get` straight away would stop the main loop that the panel needs to be answered. An
  // exception from the worker is thrown again by `get`, which the portal case relies on.
  template <typename T>
  T wait_for(std::future<T>& answer) {
    testing::spin_until(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return answer.get();
  }

  fs::path dir_;
  GtkWidget* window_ = nullptr;
  std::shared_ptr<WindowSlot> slot_ = std::make_shared<WindowSlot>();
};

TEST(FilePanelPatterns, MatchTheExtensionInAnyCase) {
  // Each letter becomes a set of both its cases, so `csv` also matches `Roster.CSV`. A dot inside
  // the extension is kept, and a lone `*` stays as it is, without the `*.` in front.
  EXPECT_EQ(extension_pattern("csv"), "*.[cC][sS][vV]");
  EXPECT_EQ(extension_pattern("brvx"), "*.[bB][rR][vV][xX]");
  EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(extension_pattern("*"), "*");
}

TEST_F(FilePanelsTest, OpenShowsNamedFiltersAndAnswersWithTheChosenFile) {
  const fs::path roster = dir_ / "Roster.CSV";
  std::ofstream(roster) << "Name,Team\n";
  FilePanels panels(slot_);
  OpenDialogOptions options;
  options.filters = {{"CSV", {"csv"}}, {"All files", {"*"}}};
  options.default_path = dir_.string();
  auto answer = std::async(std::launch::async, [&] { return panels.open(options); });

  GtkFileChooser* panel = shown_panel();
  ASSERT_NE(panel, nullptr);
  GSList* filters = gtk_file_chooser_list_filters(panel);
  ASSERT_EQ(g_slist_length(filters), 2u);
  EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->data)), "CSV");
  // Frees the list only; the filters belong to the panel.
  g_slist_free(filters);
  ASSERT_TRUE(gtk_file_chooser_select_filename(panel, roster.c_str()));
  gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_ACCEPT);

  auto paths = wait_for(answer);
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(*paths, std::vector<std::string>{roster.string()});
}

TEST_F(FilePanelsTest, SaveOffersTheDefaultNameAndACancelAnswersNothing) {
  FilePanels panels(slot_);
  SaveDialogOptions options;
  // A full path goes in, but the panel's name field must show only its last part.
  options.default_path = (dir_ / "Team plan - plan.html").string();
  options.filters = {{"HTML", {"html"}}};
  auto answer = std::async(std::launch::async, [&] { return panels.save(options); });
  GtkFileChooser* panel = shown_panel();
  ASSERT_NE(panel, nullptr);
  char* name = gtk_file_chooser_get_current_name(panel);
  EXPECT_STREQ(name, "Team plan - plan.html");
  g_free(name);
  gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_CANCEL);
  EXPECT_FALSE(wait_for(answer).has_value());
}

TEST_F(FilePanelsTest, APanelStillOpenAtExitIsAnsweredAsCancelled) {
  FilePanels panels(slot_);
  auto answer = std::async(std::launch::async, [&] { return panels.save({}); });
  ASSERT_NE(shown_panel(), nullptr);
  // Called while the worker still waits in `save`; it has to release that call with an empty
  // answer, or the wait below would not end.
  panels.cancel_all();
  EXPECT_FALSE(wait_for(answer).has_value());
}

// Run by its own CTest entry under a session bus with GTK_USE_PORTAL=1 and
// no portal service: GTK answers at once with "delete event", which must be
// reported as a failure, not taken for the user's cancel.
class FilePanelsPortal : public FilePanelsTest {
 protected:
  bool through_portal() const override { return true; }
};

TEST_F(FilePanelsPortal, APortalThatDoesNotAnswerIsAFailureNotACancel) {
  FilePanels panels(slot_);
  auto answer = std::async(std::launch::async, [&] { return panels.open({}); });
  try {
    // The worker's exception comes out of this call. A normal return fails the test even when the
    // answer is empty, since that would read as a cancel.
    wait_for(answer);
    ADD_FAILURE() << "answered as if the user had chosen or cancelled";
  } catch (const CommandError& e) {
    EXPECT_STREQ(e.what(), "the file panel could not be shown (the desktop portal did not answer)");
  }
}

}  // namespace
}  // namespace brenvale::platform
