// Decoding file bytes as UTF-8 text for the page.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

// The bytes as valid UTF-8: every maximal ill-formed subsequence becomes one
// U+FFFD, as browsers decode. A byte-order mark is kept (the page drops it).
std::string to_valid_utf8(std::string_view bytes);

}  // namespace brenvale
