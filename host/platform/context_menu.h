// The web view's own right-click menu. The page draws the menus it wants
// itself (the grid's); what the engine would add is navigation (Back,
// Forward, Stop, Reload, which runs the start-up again) and opening, saving
// or inspecting links and images. Only the editing entries of text fields
// and of selected text are kept.
#pragma once

#include <webkit2/webkit2.h>

namespace brenvale::platform {

// Connects the filter to the view's "context-menu" signal.
void limit_context_menu(WebKitWebView* view);

// Removes every entry that does not edit text, and the separators left
// without entries between them. True when nothing is left to show.
bool keep_editing_entries(WebKitContextMenu* menu);

}  // namespace brenvale::platform
