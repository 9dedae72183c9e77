#include "platform/web_process_recovery.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>

#include "platform/main_window.h"

namespace brenvale::platform {

namespace {

struct Recovery {
  MainWindow* window = nullptr;
  GtkWidget* notice = nullptr;  // the message on screen, until the user closes it
};

const char* what_happened(WebKitWebProcessTerminationReason reason) {
  return reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
             ? "The window's content ran out of memory and was reloaded"
             : "The window's content stopped unexpectedly and was reloaded";
}

void tell_the_user(Recovery& recovery, WebKitWebProcessTerminationReason reason) {
  // One message at a time, however often the content dies meanwhile.
  if (recovery.notice != nullptr) return;
  GtkWidget* notice =
      gtk_message_dialog_new(recovery.window->window(), GTK_DIALOG_DESTROY_WITH_PARENT,
                             GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s", what_happened(reason));
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(notice),
      "What it shows now is what is stored. A change made in the moment before may not have "
      "been saved: please check it.");
  gtk_window_set_title(GTK_WINDOW(notice), "Brenvale");
  recovery.notice = notice;
  g_object_add_weak_pointer(G_OBJECT(notice), reinterpret_cast<gpointer*>(&recovery.notice));
  g_signal_connect(notice, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(notice);
}

void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  // Ended on purpose through the engine's own call, which the application
  // never makes: nothing to recover from.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto& recovery = *static_cast<Recovery*>(data);
  std::fprintf(stderr, "brenvale: %s\n", what_happened(reason));
  recovery.window->load_page();
  tell_the_user(recovery, reason);
}

}  // namespace

void recover_when_the_page_dies(MainWindow& window) {
  auto recovery = std::make_unique<Recovery>(Recovery{&window, nullptr});
  // The closure owns the state and frees it when the view goes.
  g_signal_connect_data(
      window.web_view(), "web-process-terminated", G_CALLBACK(on_terminated), recovery.release(),
      [](gpointer data, GClosure*) {
        auto* r = static_cast<Recovery*>(data);
        if (r->notice != nullptr) {
          g_object_remove_weak_pointer(G_OBJECT(r->notice),
                                       reinterpret_cast<gpointer*>(&r->notice));
        }
        delete r;
      },
      static_cast<GConnectFlags>(0));
}

}  // namespace brenvale::platform
