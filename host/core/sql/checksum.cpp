/*
 * Hashes a run of bytes with a single OpenSSL call and throws when that fails.
 */
#include "core/sql/checksum.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace brenvale::sql {

std::vector<unsigned char> sha384(std::string_view bytes) {
  // Sized for OpenSSL's largest digest, then cut to the length actually written.
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha384(), nullptr) != 1) {
    throw std::runtime_error("SHA-384 is not available");
  }
  digest.resize(length);
  return digest;
}

}  // namespace brenvale::sql
