/*
 * Cuts the engine's menu down in place just before it is shown. The signal handler passes the menu
 * to keep_editing_entries, which removes what is not wanted and reports whether anything is left,
 * and that result decides whether the menu appears.
 */
#include "platform/context_menu.h"

#include <vector>

namespace brenvale::platform {

namespace {

// A list of what may stay: an action not named here, including one a later engine adds or a custom
// item, falls to the default and is removed.
bool edits_text(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU:
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD:
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC:
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE:
      return true;
    default:
      return false;
  }
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
  return keep_editing_entries(menu) ? TRUE : FALSE;  // TRUE: no menu at all
}

}  // namespace

bool keep_editing_entries(WebKitContextMenu* menu) {
  // Collected first: removing an item changes the list being read.
  std::vector<WebKitContextMenuItem*> items;
  for (GList* l = webkit_context_menu_get_items(menu); l != nullptr; l = l->next) {
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(l->data));
  }
  // Both variables carry over from item to item. For Back, separator, Copy, separator, Paste,
  // separator, Reload: the first separator goes because nothing was kept before it, the second
  // stays pending until Paste confirms it, the third is still pending at the end. Copy, separator,
  // Paste remain.
  bool entry_since_separator = false;
  WebKitContextMenuItem* pending_separator = nullptr;
  for (WebKitContextMenuItem* item : items) {
    if (webkit_context_menu_item_is_separator(item)) {
      // Kept only between two kept entries.
      if (!entry_since_separator || pending_separator != nullptr) {
        webkit_context_menu_remove(menu, item);
      } else {
        // Stays in the menu for now; whether it really divides two entries depends on what
        // follows.
        pending_separator = item;
      }
      continue;
    }
    if (!edits_text(webkit_context_menu_item_get_stock_action(item))) {
      webkit_context_menu_remove(menu, item);
      continue;
    }
    entry_since_separator = true;
    // A kept entry follows the separator, so it is confirmed and must not be removed below.
    pending_separator = nullptr;
  }
  // No kept entry came after this one, so it would close the menu as a stray line.
  if (pending_separator != nullptr) webkit_context_menu_remove(menu, pending_separator);
  return webkit_context_menu_get_n_items(menu) == 0;
}

void limit_context_menu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace brenvale::platform
