// Quitting right after a change must not lose the page's writes that are
// still queued or on their way to the database: before the application ends,
// the page is asked to settle them. Past a bound, a user who quit from the
// window is asked whether to keep waiting; otherwise (a stop signal) the
// application ends and says on standard error what it did not wait for.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>

namespace brenvale::platform {

// How long quitting waits for the page before it asks, or gives up.
inline constexpr std::chrono::milliseconds kPageWritesBound{3000};

// Runs the event loop (the bridge keeps answering) until the page's writes
// have settled or the page cannot be asked (a page without the hook has
// nothing to settle; a settle call that fails is not taken for settled).
// Past `bound`: with `ask_in` (the window the user quit from), asks "Changes
// are still being saved" — Wait (for another bound, then asks again) or Quit
// anyway; without it, or on a stop signal meanwhile, stops waiting. Not
// waiting, or a failed call, is logged with the statements still on their way.
void settle_page_writes(WebKitWebView* view, GtkWindow* ask_in,
                        std::chrono::milliseconds bound = kPageWritesBound);

}  // namespace brenvale::platform
