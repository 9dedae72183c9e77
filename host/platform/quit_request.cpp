#include "platform/quit_request.h"

#include <gtk/gtk.h>

#include <optional>

namespace brenvale::platform {

namespace {

// Touched on the main thread only (signals arrive through the main loop).
std::optional<QuitFrom> first_request;
bool insisted = false;

}  // namespace

void request_quit(QuitFrom from) {
  if (!first_request) {
    first_request = from;
  } else if (from == QuitFrom::Elsewhere) {
    insisted = true;
  }
  if (gtk_main_level() > 0) gtk_main_quit();
}

QuitFrom quit_requested_from() { return first_request.value_or(QuitFrom::Elsewhere); }

bool quit_insisted() { return insisted; }

}  // namespace brenvale::platform
