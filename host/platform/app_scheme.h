// Serves the embedded page files under the application's own URL scheme.
#pragma once

#include <webkit2/webkit2.h>

#include "core/embedded/embedded_files.h"

namespace brenvale::platform {

// Registers "app" on the context; every request is answered from `files`,
// which must outlive the context.
void register_app_scheme(WebKitWebContext* context, const EmbeddedFileTable& files);

}  // namespace brenvale::platform
