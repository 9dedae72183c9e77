// The page's exports that need no save panel (the dashboard's CSV and PDF) are saved here
// rather than handed to the web view as downloads, so that the page learns where each file
// went, can say so, and can show it in the file manager.
//
//   downloads.save {name, text} -> {path, name, folder}     (text written as UTF-8)
//   downloads.save {name, base64} -> {path, name, folder}   (bytes, e.g. a PDF)
//
// The file goes into the user's download folder (AppDirs::download_dir; without one the
// "Downloads" folder of the home directory, else the home directory itself) under the name
// made plain (safe_download_name), numbered " (1)", " (2)", ... when that name is taken; an
// existing file is never replaced. The saved file may then be revealed in the file manager.
#pragma once

#include <filesystem>
#include <memory>

#include "core/app_dirs.h"
#include "core/bridge/command.h"
#include "core/permissions/scope_guard.h"

namespace brenvale {

// The folder downloads are saved in, as described above.
std::filesystem::path download_folder(const AppDirs& dirs);

void register_download_commands(CommandRegistry& registry, const AppDirs& dirs,
                                std::shared_ptr<const ScopeGuard> scopes);

}  // namespace brenvale
