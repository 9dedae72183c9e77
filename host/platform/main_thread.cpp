#include "platform/main_thread.h"

#include <glib.h>

#include <memory>

namespace brenvale::platform {

void post_to_main(std::function<void()> task) {
  auto owned = std::make_unique<std::function<void()>>(std::move(task));
  // Always queued: g_main_context_invoke would run the task on the calling
  // thread whenever no thread holds the context at that moment (between two
  // iterations of a loop, after the loop has ended), and GTK and WebKit may
  // only be used from the thread that runs the loop.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  // GLib owns the task from here and frees it through the destroy notify.
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned.release(), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

}  // namespace brenvale::platform
