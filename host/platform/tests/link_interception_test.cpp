// The link interception script in a real web view: which clicks reach the
// opener and which navigate.
#include "platform/link_interception.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/tests/web_view_script.h"
#include "platform/tests/xvfb_display.h"

namespace brenvale::platform {
namespace {

using nlohmann::json;
using testing::eval;
using testing::spin_until;

// Links told apart by id: web, mail and phone links that may go to the opener, schemes that may
// not, a link without an address, one whose click the page itself cancels, and one inside a frame.
constexpr const char* kPage = R"HTML(<!doctype html><html><body>
<a id="blank" target="_blank" href="https://example.com/blank">blank</a>
<a id="nested" target="_blank" href="https://example.com/nested"><span id="inner">in</span></a>
<a id="plain" href="https://example.com/plain">plain</a>
<a id="relative" href="next.html">next</a>
<a id="mail" target="_blank" href="mailto:someone@example.com">mail</a>
<a id="tel" href="tel:+441234567">tel</a>
<a id="file" target="_blank" href="file:///etc/passwd">file</a>
<a id="js" target="_blank" href="javascript:void(0)">js</a>
<a id="data" target="_blank" href="data:text/plain,hi">data</a>
<a id="ftp" target="_blank" href="ftp://example.com/x">ftp</a>
<a id="nohref" target="_blank">none</a>
<a id="cancelled" target="_blank" href="https://example.com/cancelled">cancelled</a>
<iframe id="frame" srcdoc="<a id='framed' target='_blank' href='https://example.com/framed'>f</a>"></iframe>
<script>
document.getElementById('cancelled').addEventListener('click', (e) => e.preventDefault());
</script>
</body></html>)HTML";

// Loads the page with the interception script in an offscreen web view and records the two ways a
// click can end: `opened_` holds what came through the bridge, `navigations_` the addresses the
// view tried to go to. The signal handlers run while the test turns the main loop, so these fields
// need no lock.
class LinkInterception : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(testing::gtk_test_display()); }

  void SetUp() override {
    manager_ = webkit_user_content_manager_new();
    // User scripts are injected as a document loads, so this has to come before the page is
    // loaded.
    add_link_interception(manager_);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager_, "bridge",
                                                                           nullptr);
    g_signal_connect(manager_, "script-message-with-reply-received::bridge", G_CALLBACK(on_message),
                     this);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(manager_));
    // The test keeps a reference of its own, so `view_` stays valid when TearDown destroys the
    // window around it.
    g_object_ref_sink(view_);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_policy), this);
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
    webkit_web_view_load_html(view_, kPage, "https://app.test/");
    // This is set when the navigation is allowed, which is before the document has been parsed.
    ASSERT_TRUE(spin_until([this] { return loaded_; }));
    // The empty document before the load is "complete" too: wait for this one.
    ASSERT_TRUE(spin_until([this] {
      // "complete" also waits for the frame's document, so the link inside it can be clicked too.
      return eval(view_,
                  "document.readyState === 'complete' && !!document.getElementById('frame')") ==
             "true";
    }));
  }

  void TearDown() override {
    gtk_widget_destroy(window_);
    g_object_unref(view_);
    g_object_unref(manager_);
  }

  // Clicks an element the way a user's click arrives in the page, then waits
  // until a marker sent after it has come through the bridge, so every
  // message the click caused has arrived.
  void click(const std::string& id, const std::string& init, bool in_frame = false) {
    const std::string doc =
        in_frame ? "document.getElementById('frame').contentDocument" : "document";
    // `init` is the text of a script object laid over the defaults: `{ctrlKey: true}` adds a
    // modifier, `{button: 1}` replaces the left button. The dispatch is synchronous, so the page's
    // click listeners have run when it returns.
    eval(view_,
         "(() => { " + doc + ".getElementById('" + id +
             "').dispatchEvent(new MouseEvent('click', Object.assign({bubbles: true, cancelable: "
             "true, composed: true, button: 0}, " +
             init + "))); return true; })()");
    // A new number for each click, so that a marker from an earlier one cannot end the wait.
    const int marker = ++markers_;
    // Posting gives a promise; the trailing `true` makes the script's result a plain value
    // instead.
    eval(view_, "window.webkit.messageHandlers.bridge.postMessage({op: 'marker', args: {n: " +
                    std::to_string(marker) + "}}), true");
    ASSERT_TRUE(spin_until([&] { return seen_marker_ == marker; }));
  }

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self) {
    auto* test = static_cast<LinkInterception*>(self);
    char* text = jsc_value_to_json(value, 0);
    json message = json::parse(text != nullptr ? text : "null", nullptr, false);
    g_free(text);
    // Markers are kept out of `opened_`, so the tests count only what a click sent.
    if (message.value("op", "") == "marker") {
      test->seen_marker_ = message["args"]["n"].get<int>();
    } else {
      test->opened_.push_back(message);
    }
    // The page's promise stays pending until a reply comes; null is enough to settle it.
    JSCValue* answer = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
  }

  // Lets the test page and its frame load, and notes and refuses other navigations and new
  // windows, so a followed link never leaves the page under test.
  static gboolean on_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type, gpointer self) {
    auto* test = static_cast<LinkInterception*>(self);
    // A response decision is not a navigation decision, so the cast below would not fit it; FALSE
    // leaves it to WebKit.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string url = uri != nullptr ? uri : "";
    if (url == "https://app.test/" || url == "about:srcdoc") {
      test->loaded_ = true;
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    test->navigations_.push_back(url);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  bool loaded_ = false;
  int markers_ = 0;
  int seen_marker_ = 0;
  std::vector<json> opened_;
  std::vector<std::string> navigations_;
};

TEST_F(LinkInterception, HandsNewWindowAndModifiedClicksOnWebMailAndPhoneLinksToTheOpener) {
  struct Case {
    const char* id;
    const char* init;
    const char* url;
  };
  // `inner` is a span within a link, so the script has to find the link around it. `plain` and
  // `relative` have no target and count only through the modifier key; the relative address must
  // arrive resolved.
  const Case cases[] = {
      {"blank", "{}", "https://example.com/blank"},
      {"inner", "{}", "https://example.com/nested"},
      {"plain", "{ctrlKey: true}", "https://example.com/plain"},
      {"plain", "{shiftKey: true}", "https://example.com/plain"},
      {"relative", "{ctrlKey: true}", "https://app.test/next.html"},
      {"mail", "{}", "mailto:someone@example.com"},
      {"tel", "{shiftKey: true}", "tel:+441234567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.init);
    opened_.clear();
    navigations_.clear();
    click(c.id, c.init);
    // Exactly one message and no navigation: the click is handed over and its default action is
    // held back.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], (json{{"op", "opener.openUrl"}, {"args", {{"url", c.url}}}}));
    EXPECT_TRUE(navigations_.empty());
  }

  opened_.clear();
  click("framed", "{}", /*in_frame=*/true);
  ASSERT_EQ(opened_.size(), 1u) << "links in frames are intercepted too";
  EXPECT_EQ(opened_[0]["args"]["url"], "https://example.com/framed");
}

TEST_F(LinkInterception, APlainClickNavigatesInTheWebView) {
  click("plain", "{}");
  EXPECT_TRUE(opened_.empty());
  // The marker proves only that bridge messages have arrived; the policy signal comes on its own
  // path and needs its own wait.
  ASSERT_TRUE(spin_until([this] { return !navigations_.empty(); }));
  EXPECT_EQ(navigations_[0], "https://example.com/plain");
}

TEST_F(LinkInterception, OtherSchemesAndOtherClicksNeverReachTheOpener) {
  struct Case {
    const char* id;
    const char* init;
  };
  // The first five fail by their address, `cancelled` because the page has already prevented the
  // default action, and the last three because the meta key, the alt key or another button is no
  // request for the opener.
  const Case cases[] = {
      {"file", "{}"},
      {"js", "{}"},
      {"data", "{}"},
      {"ftp", "{ctrlKey: true}"},
      {"nohref", "{}"},
      {"cancelled", "{}"},
      {"blank", "{metaKey: true}"},
      {"blank", "{altKey: true}"},
      {"blank", "{button: 1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.init);
    click(c.id, c.init);
    // `opened_` is not cleared between cases, so one message also fails the cases after it. The
    // text after `<<` is evaluated only on failure, when there is a first element to print.
    EXPECT_TRUE(opened_.empty()) << opened_.front().dump();
  }
}

}  // namespace
}  // namespace brenvale::platform
