#include "platform/platform_services.h"

#include "platform/desktop_opener.h"

namespace brenvale::platform {

namespace {

// Stands in until the desktop's open and save panels are wired.
class NoPanels : public DialogProvider {
 public:
  std::optional<std::vector<std::string>> open(const OpenDialogOptions&) override { refuse(); }
  std::optional<std::string> save(const SaveDialogOptions&) override { refuse(); }

 private:
  [[noreturn]] static void refuse() {
    throw CommandError("file panels are not available in this build");
  }
};

}  // namespace

PlatformServices make_platform_services(const AppDirs& dirs, const config::AppContext&,
                                        const StartOptions&) {
  PlatformServices services;
  services.parts.dirs = dirs;
  services.parts.dialogs = std::make_shared<NoPanels>();
  services.parts.opener = std::make_shared<DesktopOpener>();
  return services;
}

}  // namespace brenvale::platform
