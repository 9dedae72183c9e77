// "*" wildcards over plain text (window labels, URLs): "*" matches any run of
// characters, everything else matches itself.
#pragma once

#include <string_view>

namespace brenvale {

bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace brenvale
