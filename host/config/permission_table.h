// What the page in the window "main" may call, and within which scopes.
// Fixed at build time; nothing changes it while the application runs.
#pragma once

#include "core/permissions/acl.h"

namespace brenvale::config {

inline constexpr int kScopeReadText = 1;   // fs.readTextFile
inline constexpr int kScopeWriteText = 2;  // fs.writeTextFile
inline constexpr int kScopeExists = 3;     // fs.exists
inline constexpr int kScopeMkdir = 4;      // fs.mkdir
inline constexpr int kScopeCopy = 5;       // fs.copyFile
inline constexpr int kScopeReadDir = 6;    // fs.readDir
inline constexpr int kScopeRemove = 7;     // fs.remove
inline constexpr int kScopeReveal = 8;     // opener.revealItemInDir

const PermissionTable& permission_table();

}  // namespace brenvale::config
