/*
 * Hands addresses and files to the desktop through GIO. Links go straight to the default handler;
 * files are first offered to the file manager over the session bus, and if that fails their folder
 * is opened by the same route as a link. Failures of the default handler reach the caller as
 * CommandError.
 */
#include "platform/desktop_opener.h"

#include <gio/gio.h>

#include <memory>

#include "platform/glib_handles.h"

namespace brenvale::platform {

namespace {

struct VariantUnref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};

void launch_default(const std::string& uri) {
  GError* raw = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw)) {
    GErrorPtr error(raw);
    throw CommandError(error ? error->message : "no program opens " + uri);
  }
}

// GLib converts absolute paths only, so a relative path ends in the exception.
std::string file_uri(const std::filesystem::path& path) {
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) throw CommandError("not a valid path: " + path.string());
  return uri.get();
}

// False means the caller should fall back: no session bus, an error reply, or no answer within
// 5000 ms. A path without a URI throws instead.
bool show_in_file_manager(const std::vector<std::filesystem::path>& paths) {
  GError* raw = nullptr;
  auto bus = GObjectRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr bus_error(raw);
  if (!bus) return false;
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const auto& path : paths) g_variant_builder_add(&uris, "s", file_uri(path).c_str());
  raw = nullptr;
  std::unique_ptr<GVariant, VariantUnref> reply(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw));
  // Takes ownership so that the error is freed; its text is not reported, as the fallback follows.
  GErrorPtr call_error(raw);
  return reply != nullptr;
}

}  // namespace

void DesktopOpener::open_url(const std::string& url, const std::optional<std::string>&) {
  launch_default(url);
}

void DesktopOpener::reveal(const std::vector<std::filesystem::path>& paths) {
  if (paths.empty() || show_in_file_manager(paths)) return;
  // Only the first path counts here: for /a/x.csv and /b/y.csv, /a is opened.
  launch_default(file_uri(paths.front().parent_path()));
}

}  // namespace brenvale::platform
