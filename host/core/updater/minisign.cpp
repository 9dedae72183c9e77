/*
 * Reads minisign public keys and signatures and checks a message against them with libsodium. The
 * setting forms are base64 around a whole file's text, whose key and signature lines are base64
 * again, so decode_base64 runs at both levels. The parsers check line counts, sizes and algorithm
 * letters before copying bytes into fixed arrays; verify then works on those arrays alone.
 * Failures surface as UpdateError.
 */
#include "core/updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/updater/manifest.h"

namespace brenvale::updater {

namespace {

constexpr std::string_view kVerificationFailed = "The signature verification failed";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

void ensure_sodium() {
  // Thread-safe and idempotent.
  if (sodium_init() < 0) throw UpdateError("the signature library could not be initialised");
}

// The lines are views into text and live only as long as it does. Both "\n" and "\r\n" end a line,
// and a final line end adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The file text a setting carries as base64; `what` names it in the error.
std::string decode_setting(std::string_view base64_text, std::string_view what) {
  // Replaces the general base64 error with one that names the setting at fault.
  try {
    return decode_base64(base64_text);
  } catch (const UpdateError&) {
    throw UpdateError("the update " + std::string(what) + " is not valid base64 text");
  }
}

// N comes from the destination array. Nothing is checked here, so the caller must first make sure
// that from holds offset + N bytes.
template <std::size_t N>
void copy_bytes(const std::string& from, std::size_t offset, std::array<std::uint8_t, N>& to) {
  std::memcpy(to.data(), from.data() + offset, N);
}

}  // namespace

std::string decode_base64(std::string_view text) {
  ensure_sodium();
  // Room for the longest possible result, including an unpadded tail: 56 characters give 45 bytes
  // of space for 42 decoded ones. The resize below cuts it to the real length.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t len = 0;
  const char* end = nullptr;
  // Spaces and line ends are skipped. Because an end pointer is passed, libsodium can succeed
  // after reading only part of the text, so the end must be compared as well.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), " \r\n", &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    throw UpdateError("invalid base64 text");
  }
  out.resize(len);
  return out;
}

MinisignPublicKey parse_public_key_file(std::string_view text) {
  auto lines = lines_of(text);
  // The count is tested first, since lines[0] does not exist for an empty text.
  if (lines.size() < 2 || lines[0].rfind("untrusted comment:", 0) != 0) {
    throw UpdateError("the update public key is not a minisign public key");
  }
  std::string raw;
  try {
    raw = decode_base64(lines[1]);
  } catch (const UpdateError&) {
    throw UpdateError("the update public key is not a minisign public key");
  }
  // 42 bytes are 2 algorithm letters, 8 of key id and 32 of key, which gives the offsets 2 and 10
  // below.
  if (raw.size() != 42 || raw[0] != 'E' || raw[1] != 'd') {
    throw UpdateError("the update public key is not a minisign Ed25519 public key");
  }
  MinisignPublicKey key;
  copy_bytes(raw, 2, key.key_id);
  copy_bytes(raw, 10, key.key);
  return key;
}

MinisignPublicKey parse_public_key_setting(std::string_view base64_text) {
  // The decoded text is a temporary that lasts until the call returns; the result holds copies,
  // not views into it.
  return parse_public_key_file(decode_setting(base64_text, "public key"));
}

MinisignSignature parse_signature_file(std::string_view text) {
  auto lines = lines_of(text);
  const UpdateError malformed("the update signature is not a minisign signature");
  if (lines.size() < 4 || lines[0].rfind("untrusted comment:", 0) != 0 ||
      lines[2].rfind(kTrustedPrefix, 0) != 0) {
    throw malformed;
  }
  MinisignSignature sig;
  std::string raw, global;
  try {
    raw = decode_base64(lines[1]);
    global = decode_base64(lines[3]);
  } catch (const UpdateError&) {
    throw malformed;
  }
  // 74 bytes are 2 algorithm letters, 8 of key id and 64 of signature; the global signature is a
  // bare 64 bytes.
  if (raw.size() != 74 || global.size() != 64 || raw[0] != 'E') throw malformed;
  if (raw[1] == 'D') {
    sig.prehashed = true;
  } else if (raw[1] != 'd') {
    throw malformed;
  }
  copy_bytes(raw, 2, sig.key_id);
  copy_bytes(raw, 10, sig.signature);
  // Stored without prefix and line end, because the global signature is checked over exactly these
  // bytes.
  sig.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  copy_bytes(global, 0, sig.global_signature);
  return sig;
}

MinisignSignature parse_signature_setting(std::string_view base64_text) {
  return parse_signature_file(decode_setting(base64_text, "signature"));
}

void verify(const MinisignPublicKey& key, const MinisignSignature& signature,
            std::span<const std::uint8_t> message) {
  ensure_sodium();
  // One text serves all the failures below, so the caller does not learn which check refused.
  const UpdateError failed{std::string(kVerificationFailed)};
  if (key.key_id != signature.key_id) throw failed;

  int result = 0;
  if (signature.prehashed) {
    // The maximum size is 64 bytes, which makes this the unkeyed BLAKE2b-512 digest that the
    // prehashed form signs in place of the message.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), message.data(), message.size(), nullptr, 0);
    result = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                         key.key.data());
  } else {
    result = crypto_sign_verify_detached(signature.signature.data(), message.data(), message.size(),
                                         key.key.data());
  }
  if (result != 0) throw failed;

  // The global signature covers the signature and the trusted comment, so
  // neither can be swapped on its own.
  std::vector<std::uint8_t> global_message(signature.signature.begin(), signature.signature.end());
  global_message.insert(global_message.end(), signature.trusted_comment.begin(),
                        signature.trusted_comment.end());
  // With the comment "timestamp:1" the message checked here is 64 + 11 = 75 bytes.
  if (crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(),
                                  global_message.size(), key.key.data()) != 0) {
    throw failed;
  }
}

}  // namespace brenvale::updater
