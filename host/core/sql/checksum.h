// The checksum that binds an applied migration to its text.
#pragma once

#include <string_view>
#include <vector>

namespace brenvale::sql {

// SHA-384 of the bytes: 48 bytes.
std::vector<unsigned char> sha384(std::string_view bytes);

}  // namespace brenvale::sql
