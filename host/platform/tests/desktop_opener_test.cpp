// Revealing a file asks the file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems). Runs under its own session bus
// (see the CTest entry), with a stand-in file manager on it.
#include "platform/desktop_opener.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/xvfb_display.h"

namespace brenvale::platform {
namespace {

constexpr const char* kInterface = R"XML(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>)XML";

struct FakeFileManager {
  std::vector<std::string> shown;
  bool owned = false;
};

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* fm = static_cast<FakeFileManager*>(data);
  if (g_strcmp0(method, "ShowItems") == 0) {
    GVariantIter* uris = nullptr;
    const gchar* startup = nullptr;
    // The iterator is allocated and must be freed, while each `&s` string points into the
    // parameters and is therefore copied into `shown`.
    g_variant_get(parameters, "(as&s)", &uris, &startup);
    const gchar* uri = nullptr;
    while (g_variant_iter_next(uris, "&s", &uri)) fm->shown.emplace_back(uri);
    g_variant_iter_free(uris);
  }
  // Null stands for an empty reply, which fits a method without out arguments.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

TEST(DesktopOpener, RevealAsksTheFileManagerToShowTheFile) {
  // The test claims the file manager's name, which a desktop's own session bus may already have
  // given to a real one.
  if (g_getenv("BRENVALE_TEST_SESSION_BUS") == nullptr) {
    GTEST_SKIP() << "runs under its own session bus";
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  ASSERT_NE(bus, nullptr) << (error ? error->message : "");
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  FakeFileManager fm;
  const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
  // Registered before the name is claimed, so a caller that finds the name also finds the object.
  guint object = g_dbus_connection_register_object(
      bus, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable, &fm, nullptr, nullptr);
  ASSERT_NE(object, 0u);
  guint name = g_bus_own_name_on_connection(
      bus, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer data) {
        static_cast<FakeFileManager*>(data)->owned = true;
      },
      nullptr, &fm, nullptr);
  ASSERT_TRUE(testing::spin_until([&] { return fm.owned; }));

  // Revealing runs on a worker thread in the application, as here.
  std::atomic<bool> done = false;
  std::string failure;
  // An exception leaving a thread function ends the process, so its text is carried out in
  // `failure`, which is read only after the join.
  std::thread worker([&] {
    try {
      DesktopOpener().reveal({"/home/someone/.config/app/brenvale.db"});
    } catch (const std::exception& e) {
      failure = e.what();
    }
    done = true;
  });
  testing::spin_until([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(fm.shown, std::vector<std::string>{"file:///home/someone/.config/app/brenvale.db"});

  g_bus_unown_name(name);
  g_dbus_connection_unregister_object(bus, object);
  g_dbus_node_info_unref(node);
  g_object_unref(bus);
}

}  // namespace
}  // namespace brenvale::platform
