// Files the page downloads (its CSV and PDF exports) go to the user's
// download folder under their suggested name, never over an existing file.
#pragma once

#include <webkit2/webkit2.h>

namespace brenvale::platform {

void save_downloads_in_download_folder(WebKitWebContext* context);

}  // namespace brenvale::platform
