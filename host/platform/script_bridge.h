// Connects the page's bridge messages ("bridge" script message handler with
// reply) to the command bridge. Calls count as the application's own page
// only while the main frame shows the app's origin; the navigation policy
// keeps every other frame on it too.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "core/bridge/bridge.h"
#include "platform/glib_handles.h"

namespace brenvale::platform {

class ScriptBridge {
 public:
  // `manager` is the web view's content manager; the view and the bridge
  // must outlive this object.
  ScriptBridge(WebKitUserContentManager* manager, WebKitWebView* view, Bridge& bridge,
               std::string window_label);
  ScriptBridge(const ScriptBridge&) = delete;
  ScriptBridge& operator=(const ScriptBridge&) = delete;
  ~ScriptBridge();

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);

  GObjectRef<WebKitUserContentManager> manager_;
  WebKitWebView* view_;
  Bridge& bridge_;
  std::string window_label_;
  SignalConnection connection_;
};

}  // namespace brenvale::platform
