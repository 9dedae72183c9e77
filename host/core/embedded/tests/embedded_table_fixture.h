// Builds an embedded file table in memory the way the build-time generator
// does (Brotli + perfect hash), so lookups can be tested on chosen files.
#pragma once

#include <brotli/encode.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/embedded/embedded_files.h"
#include "core/embedded/perfect_hash.h"

namespace brenvale::testing {

inline std::string brotli_compress(const std::string& bytes) {
  // `size` goes in as the buffer's capacity and comes back as the encoded length, which the later
  // resize relies on.
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size()) + 64;
  std::string out(size, '\0');
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                        reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// Table entries hold raw pointers into compressed_, so this object must outlive every use of
// table(). Copying is deleted because a copied table would still point at the original's bytes.
class OwnedTable {
 public:
  explicit OwnedTable(const std::map<std::string, std::string>& files) {
    for (const auto& [key, bytes] : files) {
      // The three vectors grow together, so index i means the same file in each, in the map's
      // sorted key order.
      keys_.push_back(key);
      sizes_.push_back(bytes.size());
      compressed_.push_back(brotli_compress(bytes));
    }
    PerfectHashLayout layout = build_perfect_hash(keys_);
    displacements_ = layout.displacements;
    slots_.resize(layout.slot_count);
    // Pointers are taken once compressed_ has stopped growing: a reallocation would move short
    // strings, whose bytes live inside the string object. Entries go where the hash puts them, and
    // slots without a key keep their default value.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      slots_[layout.slot_of_key[i]] = {
          keys_[i], reinterpret_cast<const unsigned char*>(compressed_[i].data()),
          compressed_[i].size(), sizes_[i]};
    }
    table_ = {slots_, displacements_, layout.bucket_seed, keys_.size()};
  }
  OwnedTable(const OwnedTable&) = delete;
  OwnedTable& operator=(const OwnedTable&) = delete;

  const EmbeddedFileTable& table() const { return table_; }
  // For damage tests: the stored bytes of one file.
  std::string& compressed(std::size_t index) { return compressed_[index]; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::size_t> sizes_;
  std::vector<std::string> compressed_;
  std::vector<EmbeddedFile> slots_;
  std::vector<std::uint32_t> displacements_;
  EmbeddedFileTable table_;
};

}  // namespace brenvale::testing
