// UTF-8 text for the page: file bytes decoded, database text checked.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

// The bytes as valid UTF-8: every maximal ill-formed subsequence becomes one
// U+FFFD, as browsers decode. A byte-order mark is kept (the page drops it).
std::string to_valid_utf8(std::string_view bytes);
// The same, taking the bytes over when they are well-formed already.
std::string into_valid_utf8(std::string bytes);

// Whether the bytes are well-formed UTF-8 (by the same rules).
bool is_valid_utf8(std::string_view bytes);

}  // namespace brenvale
