#include "core/fs/utf8.h"

#include <cstdint>
#include <cstring>

namespace brenvale {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// The sequence that starts at `i`: whether it is well-formed, and where the
// next one starts (after a maximal ill-formed subpart when it is not).
struct Sequence {
  bool well_formed;
  std::size_t next;
};

Sequence sequence_at(std::string_view bytes, std::size_t i) {
  const std::size_t n = bytes.size();
  auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) return {true, i + 1};
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (in(lead, 0xC2, 0xDF)) {
    need = 1;
  } else if (in(lead, 0xE0, 0xEF)) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (in(lead, 0xF0, 0xF4)) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;  // no overlong forms
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {false, i + 1};
  }
  std::size_t j = i + 1;
  for (std::size_t k = 0; k < need; ++k, ++j) {
    if (j >= n) return {false, j};
    auto c = static_cast<unsigned char>(bytes[j]);
    // The valid prefix read so far counts as one error.
    if (k == 0 ? !in(c, lo, hi) : !in(c, 0x80, 0xBF)) return {false, j};
  }
  return {true, j};
}

// Where the first byte at or after `i` that is not ASCII stands: planner files
// and rosters are mostly ASCII, looked at eight bytes at a time.
std::size_t next_non_ascii(std::string_view bytes, std::size_t i) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = next_non_ascii(bytes, 0); i < bytes.size(); i = next_non_ascii(bytes, i)) {
    const Sequence s = sequence_at(bytes, i);
    if (!s.well_formed) return false;
    i = s.next;
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t ascii_end = next_non_ascii(bytes, i);
    out.append(bytes.substr(i, ascii_end - i));
    i = ascii_end;
    if (i == bytes.size()) break;
    const Sequence s = sequence_at(bytes, i);
    if (s.well_formed) {
      out.append(bytes.substr(i, s.next - i));
    } else {
      out += kReplacement;
    }
    i = s.next;
  }
  return out;
}

std::string into_valid_utf8(std::string bytes) {
  // Well-formed text, the usual case, is kept as it is rather than copied.
  if (is_valid_utf8(bytes)) return bytes;
  return to_valid_utf8(bytes);
}

}  // namespace brenvale
