// The opener's platform side: links go to the desktop's default programs and
// files are shown in the file manager.
#pragma once

#include "core/opener/opener_service.h"

namespace brenvale::platform {

class DesktopOpener : public UrlOpener {
 public:
  // `with` (a named program) is not offered on this platform: the default
  // program for the address always opens it.
  void open_url(const std::string& url, const std::optional<std::string>& with) override;
  // Asks the file manager to select the files (org.freedesktop.FileManager1);
  // without one, opens the folder that holds the first.
  void reveal(const std::vector<std::filesystem::path>& paths) override;
};

}  // namespace brenvale::platform
