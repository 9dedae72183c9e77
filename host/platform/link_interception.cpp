/*
 * Installs a page script that turns certain left clicks on links into bridge messages. A
 * Ctrl-click on an https link is cancelled in the page and posted as `opener.openUrl`, while a
 * plain click on a link without target "_blank" stays with the web view. If the bridge handler is
 * absent, the click keeps its default action.
 */
#include "platform/link_interception.h"

#include <memory>

namespace brenvale::platform {

namespace {

// Listens on the window in the bubbling phase, so it runs after the page's
// own handlers and can leave alone any click they cancelled. Defines no
// globals.
constexpr const char* kScript = R"JS((() => {
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find(
      (node) => node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement);
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let protocol;
    try {
      protocol = new URL(link.href).protocol;
    } catch {
      return;
    }
    if (!schemes.includes(protocol)) return;
    const bridge = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.bridge;
    if (!bridge) return;
    event.preventDefault();
    Promise.resolve(bridge.postMessage({ op: 'opener.openUrl', args: { url: link.href } }))
      .catch((error) => console.error('Failed to open link:', error));
  });
})();)JS";

struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};

}  // namespace

void add_link_interception(WebKitUserContentManager* content_manager) {
  // The null lists set no URL filter, so the script runs whatever the address. The content manager
  // takes its own reference, and this one is dropped on return.
  std::unique_ptr<WebKitUserScript, UserScriptUnref> script(
      webkit_user_script_new(kScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content_manager, script.get());
}

}  // namespace brenvale::platform
