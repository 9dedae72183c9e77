// Quitting right after a change must not lose the page's writes that are
// still queued or on their way to the database: before the application ends,
// the page is asked to settle them, and given a bounded time to do so.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>

namespace brenvale::platform {

// How long quitting waits for the page at most.
inline constexpr std::chrono::milliseconds kPageWritesBound{3000};

// Runs the event loop (the bridge keeps answering) until the page's writes
// have settled, the page cannot be asked, or `bound` has passed.
void wait_for_page_writes(WebKitWebView* view, std::chrono::milliseconds bound = kPageWritesBound);

}  // namespace brenvale::platform
