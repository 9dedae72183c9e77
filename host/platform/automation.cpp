/*
 * Answers WebKit's automation signals with the window the application already has. One target,
 * holding the window pointer and a copy of the package data, travels as signal data:
 * allow_automation attaches it to the context, whose handler describes the application to a
 * starting session and then hands the same target to that session's own handler for view requests.
 */
#include "platform/automation.h"

#include <memory>

namespace brenvale::platform {

namespace {

struct ApplicationInfoUnref {
  void operator()(WebKitApplicationInfo* info) const { webkit_application_info_unref(info); }
};

struct AutomationTarget {
  MainWindow* window;
  config::PackageInfo package;
};

// Builds nothing: a session that asks again gets the same view, with whatever page state it has.
WebKitWebView* create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<AutomationTarget*>(data)->window->web_view();
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* target = static_cast<AutomationTarget*>(data);
  std::unique_ptr<WebKitApplicationInfo, ApplicationInfoUnref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), target->package.product_name.c_str());
  webkit_application_info_set_version(info.get(),
                                      static_cast<guint64>(target->package.version.major),
                                      static_cast<guint64>(target->package.version.minor),
                                      static_cast<guint64>(target->package.version.patch));
  // The session takes its own reference, so the one held here can be dropped on return.
  webkit_automation_session_set_application_info(session, info.get());
  // The session only borrows the target. The context's closure frees it, so that handler must stay
  // connected while a session can still ask for a view.
  g_signal_connect(session, "create-web-view", G_CALLBACK(create_web_view), target);
}

}  // namespace

void allow_automation(WebKitWebContext* context, MainWindow& window,
                      const config::PackageInfo& package) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  auto target = std::make_unique<AutomationTarget>(AutomationTarget{&window, package});
  // The signal's closure owns the target from here.
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(automation_started), target.release(),
      [](gpointer data, GClosure*) { delete static_cast<AutomationTarget*>(data); },
      static_cast<GConnectFlags>(0));
}

}  // namespace brenvale::platform
