/*
 * Gathers what one start of the application needs: the directories, an opener held by shared
 * pointer, then the native services, whose returned hook joins those run last.
 */
#include "platform/platform_services.h"

#include "platform/desktop_opener.h"
#include "platform/native_services.h"

namespace brenvale::platform {

PlatformServices make_platform_services(const AppDirs& dirs, const config::AppContext& context,
                                        const StartOptions& options) {
  PlatformServices services;
  services.parts.dirs = dirs;
  services.parts.opener = std::make_shared<DesktopOpener>();
  services.after_exit.push_back(add_native_services(services, dirs, context, options.test_build));
  return services;
}

}  // namespace brenvale::platform
