/*
 * Chooses where each download of the context is written. The context's signal announces a
 * download, which then gets its own handler for the moment WebKit needs a destination; that
 * handler cleans the suggested name, finds a free path and sets it as a URI.
 */
#include "platform/downloads.h"

#include <filesystem>

#include "core/downloads/download_path.h"
#include "platform/glib_handles.h"

namespace brenvale::platform {

namespace {

std::filesystem::path download_folder() {
  const gchar* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // Without a configured download directory the home directory is used.
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(g_get_home_dir());
}

gboolean decide_destination(WebKitDownload* download, gchar* suggested_filename, gpointer) {
  std::error_code ec;
  const auto folder = download_folder();
  // An error is not handled here; writing into the missing folder then fails as a download error.
  std::filesystem::create_directories(folder, ec);
  const auto path = unique_download_path(
      folder, safe_download_name(suggested_filename != nullptr ? suggested_filename : ""),
      [](const std::filesystem::path& p) {
        std::error_code exists_ec;
        // Looks at the link itself, so a dangling symbolic link also counts as a taken name.
        return std::filesystem::exists(std::filesystem::symlink_status(p, exists_ec));
      });
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // Covers a file that appears after the check above: the download fails rather than replacing it.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

void download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
}

}  // namespace

void save_downloads_in_download_folder(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(download_started), nullptr);
}

}  // namespace brenvale::platform
