// The page's bridge messages in a real web view: JSON text is answered with
// JSON text and an object with an object, through a worker command and the
// main loop; malformed and far too deeply nested messages are refused with
// an error the page can read, and the bridge answers on.
#include "platform/script_bridge.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/bridge/worker_pool.h"
#include "platform/main_thread.h"
#include "platform/tests/web_view_script.h"
#include "platform/tests/xvfb_display.h"

namespace brenvale::platform {
namespace {

using testing::spin_until;

class AllowAll : public AccessPolicy {
 public:
  std::optional<std::string> refuse(const Caller&, std::string_view, bool) const override {
    return std::nullopt;
  }
};

class ScriptBridgeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(testing::gtk_test_display()); }

  void SetUp() override {
    commands_.add({"echo.args", Execution::Worker, [](const Json& args) { return args; }});
    manager_ = webkit_user_content_manager_new();
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(manager_));
    g_object_ref_sink(view_);
    script_bridge_ = std::make_unique<ScriptBridge>(manager_, view_, bridge_, "main");
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
    webkit_web_view_load_html(view_, "<!doctype html><title>bridge</title>", "https://app.test/");
    ASSERT_TRUE(spin_until([this] { return eval("return document.title") == R"("bridge")"; }));
  }

  void TearDown() override {
    script_bridge_.reset();
    gtk_widget_destroy(window_);
    g_object_unref(view_);
    g_object_unref(manager_);
    pool_.shutdown();
  }

  // Runs an async function body in the page; its value as JSON text.
  std::string eval(const std::string& body) {
    return testing::eval(view_, body, testing::Script::FunctionBody);
  }

  // Posts `message` (a script expression) and tells what came back.
  Json post(const std::string& message) {
    return Json::parse(eval(
        "try { const answer = await window.webkit.messageHandlers.bridge.postMessage(" + message +
        "); return { type: typeof answer, answer }; } catch (e) { return { error: e.message }; }"));
  }

  CommandRegistry commands_;
  AllowAll policy_;
  WorkerPool pool_{2};
  Bridge bridge_{commands_, policy_, pool_, post_to_main};
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  std::unique_ptr<ScriptBridge> script_bridge_;
};

TEST_F(ScriptBridgeTest, AnswersJsonTextWithJsonTextAndAnObjectWithAnObject) {
  const Json args = {{"name", "Zoë 😀"}, {"values", {1, std::string("\0x", 2), nullptr}}};
  const Json text = post("JSON.stringify({op: 'echo.args', args: " + args.dump() + "})");
  EXPECT_EQ(text["type"], "string") << text;
  EXPECT_EQ(Json::parse(text["answer"].get<std::string>()), args);

  const Json object = post("{op: 'echo.args', args: " + args.dump() + "}");
  EXPECT_EQ(object["type"], "object") << object;
  // Objects cross between the web process and this one as the engine's own values, which keep
  // the members but not always their order; the text above keeps both.
  EXPECT_EQ(nlohmann::json::parse(object["answer"].dump()), nlohmann::json::parse(args.dump()));
}

TEST_F(ScriptBridgeTest, RefusesMalformedAndTooDeeplyNestedMessagesAndAnswersOn) {
  const std::string deep = "'['.repeat(100000) + ']'.repeat(100000)";  // nested 100,000 deep
  struct Case {
    std::string message;
    std::string error;
  } cases[] = {
      {"'not json'", "invalid bridge message: expected an object with \"op\" and \"args\""},
      // The text ends only at its real end, not at a NUL inside it.
      {R"('{"op":"echo.args"}\u0000 trailing')",
       "invalid bridge message: expected an object with \"op\" and \"args\""},
      {R"('{"op":"echo.args","args":{"v":' + )" + deep + " + '}}'",
       "invalid bridge message: nested deeper than 512 levels"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(post(c.message), Json({{"error", c.error}})) << c.message;
  }
  // As an object the page's own engine may refuse it first; either way it is an error.
  // An object message is written out as JSON first. (Nested 100,000 deep, the
  // engine itself never delivers it: the page's promise stays pending.)
  EXPECT_EQ(post("{op: 'echo.args', args: {v: JSON.parse('['.repeat(20000) + ']'.repeat(20000))}}"),
            Json({{"error", "invalid bridge message: nested deeper than 512 levels"}}));

  EXPECT_EQ(post(R"('{"op":"echo.args","args":{"v":1}}')")["answer"], R"({"v":1})");
}

}  // namespace
}  // namespace brenvale::platform
