// Running script in a test's web view and reading its value back, while the
// main loop carries the answer.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "platform/tests/xvfb_display.h"

namespace brenvale::platform::testing {

// How eval hands the page its text.
enum class Script {
  Expression,    // a script: the value of its last statement
  FunctionBody,  // the body of an async function: what it returns, once settled
};

// The value of `script` in the view's main frame as JSON text, "undefined"
// when it failed or has no JSON form.
inline std::string eval(WebKitWebView* view, const std::string& script,
                        Script as = Script::Expression) {
  struct Result {
    JSCValue* (*finish)(WebKitWebView*, GAsyncResult*, GError**);
    bool done = false;
    std::string json = "undefined";
  } result{as == Script::Expression ? webkit_web_view_evaluate_javascript_finish
                                    : webkit_web_view_call_async_javascript_function_finish};
  const GAsyncReadyCallback answered = [](GObject* source, GAsyncResult* res, gpointer data) {
    auto* r = static_cast<Result*>(data);
    if (JSCValue* value = r->finish(WEBKIT_WEB_VIEW(source), res, nullptr)) {
      if (char* text = jsc_value_to_json(value, 0)) {
        r->json = text;
        g_free(text);
      }
      g_object_unref(value);
    }
    r->done = true;
  };
  if (as == Script::Expression) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        answered, &result);
  } else {
    webkit_web_view_call_async_javascript_function(view, script.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, answered, &result);
  }
  spin_until([&] { return result.done; });
  return result.json;
}

}  // namespace brenvale::platform::testing
