/*
 * Finds a page file in the built-in table and unpacks it for a request. The request path is first
 * resolved to a key, using the table's own lookup to test each candidate; the file under that key
 * is then decompressed and its MIME type chosen from the key and the unpacked bytes. Each lookup
 * decompresses afresh, as nothing is cached here.
 */
#include "core/embedded/embedded_files.h"

#include <brotli/decode.h>

#include <stdexcept>

#include "core/embedded/mime_type.h"
#include "core/embedded/page_path.h"
#include "core/embedded/perfect_hash.h"

namespace brenvale {

const EmbeddedFile* EmbeddedFileTable::find(std::string_view key) const {
  // Unused slots have an empty key, so an empty search key could match one of them.
  if (slots.empty() || key.empty()) return nullptr;
  std::size_t slot = perfect_hash_slot(key, bucket_seed, displacements, slots.size());
  const EmbeddedFile& file = slots[slot];
  // The hash sends unknown keys to some slot too; only this comparison tells them apart.
  return file.key == key ? &file : nullptr;
}

std::string decompress_embedded_file(const EmbeddedFile& file) {
  std::string out(file.size, '\0');
  std::size_t decoded_size = out.size();
  auto* buffer = reinterpret_cast<std::uint8_t*>(out.data());
  if (BrotliDecoderDecompress(file.compressed_size, file.compressed, &decoded_size, buffer) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded_size != file.size) {
    throw std::runtime_error("embedded file " + std::string(file.key) + " is damaged");
  }
  return out;
}

std::optional<ServedFile> lookupEmbeddedFile(const EmbeddedFileTable& table,
                                             std::string_view request_path) {
  auto key = resolve_page_path(request_path,
                               [&](const std::string& k) { return table.find(k) != nullptr; });
  if (!key) return std::nullopt;
  // Not null, because the resolver returns only keys that this same lookup has found.
  const EmbeddedFile* file = table.find(*key);
  ServedFile served;
  served.bytes = decompress_embedded_file(*file);
  served.mime_type = mime_type_for(*key, served.bytes);
  served.key = std::move(*key);
  return served;
}

std::optional<ServedFile> lookupEmbeddedFile(std::string_view request_path) {
  return lookupEmbeddedFile(embedded_page_files(), request_path);
}

}  // namespace brenvale
