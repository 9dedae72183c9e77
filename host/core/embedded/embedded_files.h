// The page's files carried inside the executable: Brotli-compressed bytes
// keyed "/<path relative to the page build output>", found through a perfect
// hash generated at build time (host/tools/embed_files.cpp) and decompressed
// per request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brenvale {

struct EmbeddedFile {
  std::string_view key;  // "/index.html"; empty for an unused slot
  const unsigned char* compressed = nullptr;
  std::size_t compressed_size = 0;
  std::size_t size = 0;  // bytes once decompressed
};

struct EmbeddedFileTable {
  std::span<const EmbeddedFile> slots;
  std::span<const std::uint32_t> displacements;
  std::uint64_t bucket_seed = 0;
  std::size_t file_count = 0;

  // The file stored under exactly this key, or nullptr.
  const EmbeddedFile* find(std::string_view key) const;
};

struct ServedFile {
  std::string key;  // the file that answered, e.g. "/index.html" for a route
  std::string bytes;
  std::string mime_type;
};

// Decompresses one stored file. Throws std::runtime_error when the stored
// bytes are damaged or do not give the recorded size.
std::string decompress_embedded_file(const EmbeddedFile& file);

// Resolves a request path as the page expects (see core/embedded/page_path.h)
// and returns the decompressed file with its MIME type, or nothing.
std::optional<ServedFile> lookupEmbeddedFile(const EmbeddedFileTable& table,
                                             std::string_view request_path);

// The same against the table built into this executable.
std::optional<ServedFile> lookupEmbeddedFile(std::string_view request_path);

// The table generated from the page build output (defined by the generated
// source of the build).
const EmbeddedFileTable& embedded_page_files();

}  // namespace brenvale
