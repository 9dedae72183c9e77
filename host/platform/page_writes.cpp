#include "platform/page_writes.h"

#include <memory>

#include "platform/glib_handles.h"

namespace brenvale::platform {

namespace {

// The hook the page installs on its window; a page without it (an error
// screen, a page still loading) has nothing to settle.
constexpr const char* kSettlePendingWrites =
    "const settle = window.brenvaleWritesSettled;"
    "if (typeof settle === 'function') await settle();"
    "return true;";

struct Wait {
  bool answered = false;
  bool given_up = false;
  GObjectRef<GCancellable> cancellable = GObjectRef<GCancellable>::adopt(g_cancellable_new());
};

void on_answer(GObject* view, GAsyncResult* result, gpointer data) {
  // The callback owns one reference to the wait, which may outlive the loop.
  std::unique_ptr<std::shared_ptr<Wait>> wait(static_cast<std::shared_ptr<Wait>*>(data));
  GError* raw = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw);
  if (value != nullptr) g_object_unref(value);
  GErrorPtr error(raw);
  (*wait)->answered = true;
}

}  // namespace

void wait_for_page_writes(WebKitWebView* view, std::chrono::milliseconds bound) {
  auto wait = std::make_shared<Wait>();
  webkit_web_view_call_async_javascript_function(view, kSettlePendingWrites, -1, nullptr, nullptr,
                                                 nullptr, wait->cancellable.get(), on_answer,
                                                 new std::shared_ptr<Wait>(wait));
  const guint timer = g_timeout_add(
      static_cast<guint>(bound.count()),
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Wait*>(data);
        w->given_up = true;
        g_cancellable_cancel(w->cancellable.get());
        return G_SOURCE_REMOVE;
      },
      wait.get());
  while (!wait->answered && !wait->given_up) g_main_context_iteration(nullptr, TRUE);
  if (!wait->given_up) g_source_remove(timer);
}

}  // namespace brenvale::platform
