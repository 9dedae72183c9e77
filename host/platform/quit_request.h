// How quitting was asked for. From the window (Ctrl+Q, Ctrl+W, the close
// button) the user is there to be asked whether to keep waiting for the
// page's writes; a stop signal, or the page ending the application, has no
// one to ask.
#pragma once

namespace brenvale::platform {

enum class QuitFrom { Window, Elsewhere };

// Ends the event loop; the first request says how quitting was asked for.
// A stop signal that comes while quitting already waits is remembered too.
void request_quit(QuitFrom from);

// How the first request asked; Elsewhere when nothing asked (the loop ended
// otherwise).
QuitFrom quit_requested_from();

// Whether a stop signal (or the page) asked to quit after the window did.
bool quit_insisted();

}  // namespace brenvale::platform
