// The file service: the page's file operations, each checked against its
// path scope first and then run on the resolved path.
//
//   fs.exists {path} -> bool
//   fs.mkdir {path, recursive} -> null
//   fs.copyFile {from, to} -> null          (both paths checked)
//   fs.readDir {path} -> [{name, isDirectory, isFile, isSymlink}]
//   fs.remove {path, recursive} -> null
//   fs.readTextFile {path} -> text (UTF-8, ill-formed bytes as U+FFFD)
//   fs.writeTextFile {path, text} -> null   (UTF-8 without BOM, replaced atomically)
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "core/bridge/command.h"
#include "core/permissions/scope_guard.h"

namespace brenvale {

void register_fs_commands(CommandRegistry& registry, std::shared_ptr<const ScopeGuard> scopes);

// The system's error as the file service reports it: "<message> (os error <n>)".
std::string describe_system_error(const std::error_code& ec);

}  // namespace brenvale
