// Channel messages reach the page's own receiver in a real web view, in
// order, whatever text they carry.
#include "platform/web_view_channels.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <thread>

#include "platform/tests/web_view_script.h"
#include "platform/tests/xvfb_display.h"

namespace brenvale::platform {
namespace {

using testing::eval;
using testing::spin;
using testing::spin_until;

// Records calls in a page that stands in for the real one, so the test can read back what arrived.
// Messages are sent from a worker thread, delivered once the main loop runs again, and compared as
// JSON. The page has to be loaded before the channels are attached, and the view stays alive after
// detaching so that it can still be asked.
constexpr const char* kPage = R"HTML(<!doctype html><script>
window.received = [];
Object.defineProperty(window, '__brenvaleChannelMessage', {
  value: (id, message) => window.received.push([id, message]),
});
</script>)HTML";

TEST(WebViewChannels, DeliverMessagesFromAnyThreadToThePagesReceiverInOrder) {
  ASSERT_TRUE(testing::gtk_test_display());
  GtkWidget* window = gtk_offscreen_window_new();
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  webkit_web_view_load_html(view, kPage, "https://app.test/");
  // Loading is asynchronous: the array exists only once the page's script has run, so a message
  // sent earlier could find no receiver.
  ASSERT_TRUE(spin_until([&] { return eval(view, "Array.isArray(window.received)") == "true"; }));

  WebViewChannels channels;
  channels.attach(view);
  std::thread worker([&] {
    channels.send(4, Json{{"event", "Started"}, {"data", {{"contentLength", 10}}}});
    channels.send(4, Json{{"event", "Progress"}, {"data", {{"chunkLength", 10}}}});
    // Text that would end a script literal or a line if it were not escaped.
    channels.send(5, Json{{"note", "</script>\u2028'\"\\"}});
    channels.send(4, Json{{"event", "Finished"}});
  });
  // The main thread iterates nothing while it waits here, so a send that waited for the main loop
  // would hang the test.
  worker.join();
  ASSERT_TRUE(spin_until([&] { return eval(view, "window.received.length") == "4"; }));
  // Compared without regard to key order.
  const nlohmann::json received = nlohmann::json::parse(eval(view, "window.received"));
  // The entry with id 5 sits between entries with id 4, so order is checked across channels as
  // well as within one.
  const nlohmann::json expected = nlohmann::json::array({
      nlohmann::json::array({4, {{"event", "Started"}, {"data", {{"contentLength", 10}}}}}),
      nlohmann::json::array({4, {{"event", "Progress"}, {"data", {{"chunkLength", 10}}}}}),
      nlohmann::json::array({5, {{"note", "</script>\u2028'\"\\"}}}),
      nlohmann::json::array({4, {{"event", "Finished"}}}),
  });
  EXPECT_EQ(received, expected);

  channels.attach(nullptr);
  channels.send(4, Json{{"event", "late"}});
  spin();
  EXPECT_EQ(eval(view, "window.received.length"), "4") << "nothing after the view is gone";
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace brenvale::platform
