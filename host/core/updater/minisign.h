// The minisign file formats on top of libsodium's Ed25519: public keys,
// signatures (the legacy algorithm over the message itself and the
// prehashed one over its BLAKE2b-512 digest) and the trusted comment's
// global signature.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brenvale::updater {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": over BLAKE2b-512 of the message; "Ed": over the message
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// The text of a public-key file: a comment line, then the key line.
MinisignPublicKey parse_public_key_file(std::string_view text);
// The update settings' form: base64 of the public-key file's text.
MinisignPublicKey parse_public_key_setting(std::string_view base64_text);

// The text of a signature file: untrusted comment, signature line, trusted
// comment, global signature line.
MinisignSignature parse_signature_file(std::string_view text);
// The manifest's form: base64 of the signature file's text.
MinisignSignature parse_signature_setting(std::string_view base64_text);

// Throws UpdateError("The signature verification failed") unless the
// signature was made by this key over this message and its trusted comment
// is intact.
void verify(const MinisignPublicKey& key, const MinisignSignature& signature,
            std::span<const std::uint8_t> message);

std::string decode_base64(std::string_view text);  // throws UpdateError

}  // namespace brenvale::updater
