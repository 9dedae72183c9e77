// The web view's right-click menu keeps only what edits text.
#include "platform/context_menu.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

#include "platform/tests/xvfb_display.h"

namespace brenvale::platform {
namespace {

// NO_ACTION stands for a separator.
using Actions = std::vector<WebKitContextMenuAction>;
constexpr auto kSeparator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// Builds a menu with one item per action, in the given order. The new items are floating
// references that the menu takes over; the menu itself belongs to the caller, who must unref it.
WebKitContextMenu* menu_of(const Actions& actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (auto action : actions) {
    webkit_context_menu_append(menu, action == kSeparator
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

// Reads a menu back in the form `menu_of` takes, so that a filtered menu compares with a plain
// list, order included. The item list still belongs to the menu and is not freed here.
Actions actions_of(WebKitContextMenu* menu) {
  Actions actions;
  for (GList* l = webkit_context_menu_get_items(menu); l != nullptr; l = l->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
    actions.push_back(webkit_context_menu_item_is_separator(item)
                          ? kSeparator
                          : webkit_context_menu_item_get_stock_action(item));
  }
  return actions;
}

class ContextMenu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(testing::gtk_test_display()); }
};

TEST_F(ContextMenu, KeepsTheEditingEntriesAndNothingThatNavigatesOpensOrInspects) {
  // In the last case, dropping Reload and Stop leaves separators at both ends and three in a row
  // between Copy and Paste. The ends must go and the run must shrink to one, giving Copy,
  // separator, Paste.
  const struct {
    const char* name;
    Actions offered;
    Actions kept;
  } cases[] = {
      {"the page outside the grid",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {}},
      {"a text field",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
        WEBKIT_CONTEXT_MENU_ACTION_UNICODE},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
        WEBKIT_CONTEXT_MENU_ACTION_UNICODE}},
      {"a misspelt word",
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING},
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING}},
      {"selected text",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
      {"a link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {}},
      {"separators left without entries between them",
       {kSeparator, WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_PASTE, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_STOP},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_PASTE}},
  };
  for (const auto& c : cases) {
    WebKitContextMenu* menu = menu_of(c.offered);
    // The filter changes the menu in place and returns whether nothing is left: true for the link,
    // false for the selected text, where Copy survives. It must run before the menu is read back
    // on the next line.
    EXPECT_EQ(keep_editing_entries(menu), c.kept.empty()) << c.name;
    EXPECT_EQ(actions_of(menu), c.kept) << c.name;
    g_object_unref(menu);
  }
}

// The filter sits on the view's signal: a menu with nothing left is not shown.
TEST_F(ContextMenu, TheViewShowsNoMenuWhenNothingIsLeft) {
  // A new widget starts with a floating reference. No container takes this view, so the test sinks
  // the reference itself and drops it at the end.
  auto* view = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new()));
  limit_context_menu(view);
  auto* hit = WEBKIT_HIT_TEST_RESULT(g_object_new(
      WEBKIT_TYPE_HIT_TEST_RESULT, "context", WEBKIT_HIT_TEST_RESULT_CONTEXT_DOCUMENT, nullptr));
  // Only fills the signal's event argument; no position or window is set on it.
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  // Go Back and Reload are both dropped, so the first menu is suppressed; Paste survives in the
  // second, which is still shown.
  const struct {
    Actions offered;
    gboolean suppressed;
  } cases[] = {
      {{WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD}, TRUE},
      {{WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_RELOAD}, FALSE},
  };
  for (const auto& c : cases) {
    WebKitContextMenu* menu = menu_of(c.offered);
    gboolean handled = FALSE;
    // Emitted by hand, so the connected handler runs without a real click. `handled` receives the
    // signal's result, where TRUE tells WebKit not to show the menu.
    g_signal_emit_by_name(view, "context-menu", menu, event, hit, &handled);
    EXPECT_EQ(handled, c.suppressed);
    g_object_unref(menu);
  }
  gdk_event_free(event);
  g_object_unref(hit);
  g_object_unref(view);
}

}  // namespace
}  // namespace brenvale::platform
