// The path operations: the application configuration directory and plain
// text operations on POSIX paths (no file is touched).
//
//   path.appConfigDir {} -> the directory
//   path.join {parts} -> the parts joined with "/" and normalised
//   path.basename / dirname / extname / isAbsolute / normalize / resolve {path}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app_dirs.h"
#include "core/bridge/command.h"

namespace brenvale {

void register_path_commands(CommandRegistry& registry, const AppDirs& dirs);

// Lexical helpers, shaped like the familiar ones of web tooling.
std::string normalize_path(std::string_view path);  // "a//b/../c/" -> "a/c/"; "" -> "."
std::string join_paths(const std::vector<std::string>& parts);
std::string path_basename(std::string_view path);  // "/a/b.txt" -> "b.txt"
std::string path_dirname(std::string_view path);   // "/a/b.txt" -> "/a"; "b" -> "."
std::string path_extname(std::string_view path);   // "b.tar.gz" -> ".gz"; ".bashrc" -> ""

}  // namespace brenvale
