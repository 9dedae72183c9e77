#include "platform/application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>

#include "config/app_identity.h"
#include "core/bridge/bridge.h"
#include "core/bridge/worker_pool.h"
#include "core/services.h"
#include "core/startup/context_thread.h"
#include "core/webview/app_url.h"
#include "platform/app_scheme.h"
#include "platform/automation.h"
#include "platform/context_menu.h"
#include "platform/cpu_painting.h"
#include "platform/downloads.h"
#include "platform/main_thread.h"
#include "platform/main_window.h"
#include "platform/navigation_guard.h"
#include "platform/page_writes.h"
#include "platform/quit_request.h"
#include "platform/script_bridge.h"
#include "platform/web_process_recovery.h"

namespace brenvale::platform {

namespace {

constexpr std::size_t kWorkerThreads = 4;

AppDirs desktop_dirs() {
  AppDirs dirs;
  const gchar* config = g_get_user_config_dir();
  if (config != nullptr && *config != '\0') {
    dirs.config_dir = std::filesystem::path(config) / std::string(config::kIdentifier);
  }
  dirs.home_dir = g_get_home_dir();
  const gchar* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads != nullptr && *downloads != '\0') dirs.download_dir = downloads;
  return dirs;
}

// A session that ends (logout, kill) quits like Ctrl+Q, so the exit steps run.
void quit_on_termination_signals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal,
        [](gpointer) -> gboolean {
          request_quit(QuitFrom::Elsewhere);
          return G_SOURCE_CONTINUE;
        },
        nullptr);
  }
}

[[noreturn]] void fail_running(const std::string& error) {
  fail_start_up("brenvale: an error occurred while running the application: " + error);
}

}  // namespace

int run_application(const StartOptions& options) {
  // First: it sets the environment, which is safe only while no other thread runs.
  paint_on_cpu_without_gpu();
  g_set_prgname(std::string(config::kPackageName).c_str());
  g_set_application_name(std::string(config::kProductName).c_str());

  const config::AppContext context = build_context_on_context_thread();

  // Building the application: the event loop, then the services, set up in
  // their fixed order by the assembly (which hands the SQL service its
  // migration list), then the window.
  if (!gtk_init_check(nullptr, nullptr)) fail_running("cannot open the display");
  PlatformServices platform = make_platform_services(desktop_dirs(), context, options);
  std::unique_ptr<Services> services;
  try {
    services = std::make_unique<Services>(platform.parts);
  } catch (const std::exception& e) {
    fail_running(e.what());
  }
  quit_on_termination_signals();

  WorkerPool pool(kWorkerThreads);
  Bridge bridge(services->commands(), services->policy(), pool, post_to_main);

  auto web_context = GObjectRef<WebKitWebContext>::adopt(webkit_web_context_new());
  register_app_scheme(web_context.get(), *context.embedded_files);
  save_downloads_in_download_folder(web_context.get());

  WebViewOptions view_options;
  view_options.controlled_by_automation = options.automation;
  MainWindow window(context.main_window(), context.default_window_icon, web_context.get(),
                    view_options);
  platform.window->set(window.window());
  ScriptBridge script_bridge(window.content_manager(), window.web_view(), bridge, window.label());
  guard_navigation(window.web_view(), [opener = platform.parts.opener](const std::string& url) {
    try {
      opener->open_url(url, std::nullopt);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brenvale: cannot open %s: %s\n", url.c_str(), e.what());
    }
  });
  limit_context_menu(window.web_view());
  recover_when_the_page_dies(window);
  if (options.automation) allow_automation(web_context.get(), window, context.package);

  for (auto& hook : platform.on_window_created) hook(window);
  window.load_page();
  window.show();

  gtk_main();
  // Ctrl+Q, the close button and a stop signal all end the loop above; the
  // bridge keeps answering while the page settles what it still has to write.
  // Only a user who quit from the window is there to be asked to wait longer.
  settle_page_writes(window.web_view(),
                     quit_requested_from() == QuitFrom::Window ? window.window() : nullptr);

  for (auto& hook : platform.on_exit) hook(window);
  // Let the commands in flight finish; their answers are no longer delivered.
  pool.shutdown();
  // The exit notice, in registration order (the SQL service closes its pools).
  services->shutdown();
  platform.window->set(nullptr);
  for (auto& hook : platform.after_exit) hook();
  return platform.exit_status();
}

}  // namespace brenvale::platform
