// Who the application is. Fixed at build time.
#pragma once

#include <string_view>

#include "config/version.h"

namespace brenvale::config {

inline constexpr std::string_view kProductName = "Brenvale";
inline constexpr std::string_view kIdentifier = "com.tarnwick.brenvale";
// The AppContext test spells this text out again, so the two must change together.
inline constexpr std::string_view kDescription =
    "A desktop app for team leaders to manage staff capacity";
inline constexpr std::string_view kPackageName = "brenvale";
inline constexpr std::string_view kPlatformKey = "linux-x86_64";
// The SQL benchmark has its own copy of this URL, which a change here does not reach.
inline constexpr std::string_view kDatabaseUrl = "sqlite:brenvale.db";

}  // namespace brenvale::config
