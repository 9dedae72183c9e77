/*
 * Answers WebKit's policy question for each navigation or new window by passing the address to
 * decide_navigation and carrying out its verdict. Links meant for outside are ignored in the view
 * and handed to the caller's handler, which runs synchronously inside the signal.
 */
#include "platform/navigation_guard.h"

#include <memory>

#include "core/webview/app_url.h"

namespace brenvale::platform {

namespace {

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer data) {
  // This check must precede the cast below, since response decisions are of a different type and
  // carry no navigation action.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's own handling (show or download)
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  // A missing request or address becomes an empty string, so it still gets a verdict.
  const std::string url = uri != nullptr ? uri : "";
  switch (decide_navigation(url, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
    case NavigationVerdict::Allow:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::OpenExternally:
      webkit_policy_decision_ignore(decision);
      (*static_cast<ExternalLinkHandler*>(data))(url);
      break;
    case NavigationVerdict::Refuse:
      webkit_policy_decision_ignore(decision);
      break;
  }
  // TRUE tells WebKit that the decision has been made here.
  return TRUE;
}

}  // namespace

void guard_navigation(WebKitWebView* view, ExternalLinkHandler open_external) {
  auto handler = std::make_unique<ExternalLinkHandler>(std::move(open_external));
  // The closure owns the handler and frees it when the view goes.
  g_signal_connect_data(
      view, "decide-policy", G_CALLBACK(decide_policy), handler.release(),
      [](gpointer data, GClosure*) { delete static_cast<ExternalLinkHandler*>(data); },
      static_cast<GConnectFlags>(0));
}

}  // namespace brenvale::platform
