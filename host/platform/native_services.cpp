/*
 * Creates the desktop services, plugs them into the shell's parts and registers the hooks that tie
 * them to the window's life. The hooks capture shared pointers by value, which keeps the objects
 * alive after this function returns.
 */
#include "platform/native_services.h"

#include "core/updater/updater_service.h"
#include "core/window_state/window_state_service.h"
#include "platform/desktop_process.h"
#include "platform/file_panels.h"
#include "platform/link_interception.h"
#include "platform/scripted_file_dialogs.h"
#include "platform/web_view_channels.h"
#include "platform/window_state_wiring.h"

namespace brenvale::platform {

std::function<void()> add_native_services(PlatformServices& services, const AppDirs& dirs,
                                          const config::AppContext& context, bool test_build) {
  auto process = std::make_shared<DesktopProcess>();
  auto channels = std::make_shared<WebViewChannels>();
  services.parts.process = plug(process);
  services.parts.updater =
      plug(updater::make_updater(context.config.services.updater, process->executable(), channels));

  auto store = std::make_shared<window_state::WindowStateStore>(dirs.config_dir);
  services.parts.window_state = plug(store);
  auto wiring = std::make_shared<WindowStateWiring>(store);

  std::shared_ptr<FilePanels> panels;
  // Scripted dialogs need a config directory to read from; a test build without one gets the real
  // panels.
  if (test_build && dirs.config_dir) {
    services.parts.dialogs =
        std::make_shared<ScriptedFileDialogs>(*dirs.config_dir / "test-dialogs");
  } else {
    panels = std::make_shared<FilePanels>(services.window);
    services.parts.dialogs = panels;
  }

  services.on_window_created.push_back([wiring, channels](MainWindow& window) {
    add_link_interception(window.content_manager());
    channels->attach(window.web_view());
    wiring->window_created(window);
  });
  // Open panels are cancelled first, to release the workers waiting on them. The pointer is null
  // when scripted dialogs are in use.
  services.on_exit.push_back([wiring, channels, panels](MainWindow& window) {
    if (panels) panels->cancel_all();
    channels->attach(nullptr);
    wiring->at_exit(window);
  });
  services.exit_status = [process] { return process->exit_code(); };
  // Shares the process object with exit_status, so both act on the same recorded state.
  return [process] { process->start_again_if_asked(); };
}

}  // namespace brenvale::platform
