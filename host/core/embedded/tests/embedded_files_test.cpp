/*
 * Follows an embedded file from request to response: a request string is resolved to a table key,
 * the entry is decompressed, and a MIME type is chosen from its name or, failing that, its
 * content. The lookup and damage tests use tables built in memory by OwnedTable, so both the files
 * and the expected bytes are known. The last test instead reads the table linked into the
 * executable and compares it with the page build directory on disk.
 */
#include "core/embedded/embedded_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/embedded/mime_type.h"
#include "core/embedded/tests/embedded_table_fixture.h"

namespace brenvale {
namespace {

const std::map<std::string, std::string> kPageFiles = {
    {"/index.html", "<!doctype html><html lang=\"en\"><div id=\"root\"></div></html>"},
    {"/logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 96\"></svg>"},
    {"/assets/index-BrYH-NfQ.js", "import './x.js';console.log('app')"},
    {"/assets/index-yaHndi78.css", ":root{--ink:#182338}"},
    {"/assets/data.json", "{\"a\":1}"},
    {"/LICENSE", "MIT License\n"},
    {"/assets/mark", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
    {"/docs/index.html", "<html>docs</html>"},
};

TEST(LookupEmbeddedFile, ResolvesRequestsToFilesWithTheirTypes) {
  testing::OwnedTable owned(kPageFiles);
  // `key` is the entry the request must end at. It differs from the request where a rule steps in:
  // "%2D" is decoded to "-", "?v=2" is dropped, "/docs/" gains "index.html", and a path that
  // matches nothing gets the page shell.
  struct Case {
    const char* request;
    const char* key;
    const char* mime;
  } cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/planner/42", "/index.html", "text/html"},            // a route of the page
      {"/assets/index-XXXX.js", "/index.html", "text/html"},  // a mistyped asset
      {"/logo.svg", "/logo.svg", "image/svg+xml"},
      {"/assets/index-yaHndi78.css", "/assets/index-yaHndi78.css", "text/css"},
      {"/assets/index-BrYH-NfQ.js", "/assets/index-BrYH-NfQ.js", "text/javascript"},
      {"/assets/index-BrYH-NfQ.js?v=2", "/assets/index-BrYH-NfQ.js", "text/javascript"},
      {"/assets/data.json", "/assets/data.json", "application/json"},
      {"/assets/index%2DyaHndi78.css", "/assets/index-yaHndi78.css", "text/css"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/LICENSE", "/LICENSE", "text/plain"},         // no extension: sniffed as text
      {"/assets/mark", "/assets/mark", "image/png"},  // no extension: sniffed by signature
  };
  for (const auto& c : cases) {
    auto served = lookupEmbeddedFile(owned.table(), c.request);
    // An assertion that stops the test, because the next lines dereference the optional.
    ASSERT_TRUE(served.has_value()) << c.request;
    EXPECT_EQ(served->key, c.key) << c.request;
    EXPECT_EQ(served->mime_type, c.mime) << c.request;
    EXPECT_EQ(served->bytes, kPageFiles.at(c.key)) << c.request;
  }
}

// Unknown paths fall back to "/index.html". This table has no such entry, so "/" and "/missing"
// both give nullopt, while a direct match still works.
TEST(LookupEmbeddedFile, NotFoundWithoutAShell) {
  testing::OwnedTable owned(std::map<std::string, std::string>{{"/logo.svg", "<svg/>"}});
  EXPECT_EQ(lookupEmbeddedFile(owned.table(), "/"), std::nullopt);
  EXPECT_EQ(lookupEmbeddedFile(owned.table(), "/missing"), std::nullopt);
  EXPECT_TRUE(lookupEmbeddedFile(owned.table(), "/logo.svg").has_value());
  // A default table has no slots at all, so the lookup must answer without reading one.
  EXPECT_EQ(lookupEmbeddedFile(EmbeddedFileTable{}, "/"), std::nullopt);
}

TEST(DecompressEmbeddedFile, RoundTripsLargeBinaryAndRefusesDamage) {
  // The fixed seed gives the same bytes on every run. About one byte in seven is arbitrary and the
  // rest are 'a', so the data compresses but still holds all sorts of binary values.
  std::mt19937 random(7);
  std::string big;
  for (int i = 0; i < 300000; ++i)
    big.push_back(static_cast<char>(random() % 7 == 0 ? random() : 'a'));
  testing::OwnedTable owned(
      std::map<std::string, std::string>{{"/index.html", big}, {"/empty.txt", ""}});
  EXPECT_EQ(decompress_embedded_file(*owned.table().find("/index.html")), big);
  // An empty file is a valid entry with size 0 and must come back as "", not as a decompression
  // failure.
  EXPECT_EQ(decompress_embedded_file(*owned.table().find("/empty.txt")), "");

  // The struct copy shares the table's compressed bytes. Pointing the copy at `truncated` leaves
  // the table entry whole for the check after this one, and `truncated` has to outlive the call
  // that reads it.
  EmbeddedFile damaged = *owned.table().find("/index.html");
  std::string truncated(reinterpret_cast<const char*>(damaged.compressed),
                        damaged.compressed_size / 2);
  damaged.compressed = reinterpret_cast<const unsigned char*>(truncated.data());
  damaged.compressed_size = truncated.size();
  EXPECT_THROW(decompress_embedded_file(damaged), std::runtime_error);

  EmbeddedFile wrong_size = *owned.table().find("/index.html");
  // Here the stream is intact and just the recorded size is off, 300001 instead of 300000, so the
  // decompressor must compare what it produced with `size`.
  wrong_size.size += 1;
  EXPECT_THROW(decompress_embedded_file(wrong_size), std::runtime_error);
}

TEST(MimeType, ByNameThenByContent) {
  // The extension wins, whatever its case; content decides when the name settles nothing. Leading
  // spaces, a byte-order mark and an XML declaration must not hide the first tag: after "<?xml
  // ...?>", "<svg/>" gives image/svg+xml but "<feed/>" stays application/xml. Valid UTF-8 such as
  // "caf\xc3\xa9" counts as text, while "\xff\xfe\xfd" does not.
  struct Case {
    const char* name;
    // A std::string, so that a row can hold NUL bytes with an explicit length. As a C string
    // "\x00\x01\x02" would be empty, and empty content is expected to be text/plain.
    std::string content;
    const char* mime;
  } cases[] = {
      {"/a.HTML", "", "text/html"},
      {"/a.mjs", "", "text/javascript"},
      {"/font.woff2", "", "font/woff2"},
      {"/favicon.ico", "", "image/x-icon"},
      {"/x.wasm", "", "application/wasm"},
      {"/.hidden", "plain words", "text/plain"},
      {"/noext", "  <!DOCTYPE html><p>", "text/html"},
      {"/noext", "\xef\xbb\xbf<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml"},
      {"/noext", "<?xml version='1.0'?>\n<svg/>", "image/svg+xml"},
      {"/noext", "<?xml version='1.0'?>\n<feed/>", "application/xml"},
      {"/noext", "GIF89a....", "image/gif"},
      {"/noext", "%PDF-1.7", "application/pdf"},
      {"/noext", "wOF2rest", "font/woff2"},
      {"/noext", "caf\xc3\xa9", "text/plain"},
      {"/noext", std::string("\x00\x01\x02", 3), "application/octet-stream"},
      {"/noext", "\xff\xfe\xfd", "application/octet-stream"},
      {"/noext", "", "text/plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mime_type_for(c.name, c.content), c.mime) << c.name << " / " << c.content;
  }
  EXPECT_TRUE(is_text_mime_type("text/javascript"));
  // SVG counts as text despite its "image/" prefix.
  EXPECT_TRUE(is_text_mime_type("image/svg+xml"));
  EXPECT_FALSE(is_text_mime_type("image/png"));
  EXPECT_EQ(served_content_type("text/css"), "text/css; charset=utf-8");
  EXPECT_EQ(served_content_type("image/png"), "image/png");
}

// The table built into the executable carries every file of the page build
// output byte for byte.
TEST(EmbeddedPageFiles, MatchThePageBuildOutput) {
  namespace fs = std::filesystem;
  const fs::path dist = BRENVALE_EMBEDDED_DIST_DIR;
  // Without a page build there is nothing to compare with, so the test is skipped rather than
  // failed.
  if (!fs::is_directory(dist)) GTEST_SKIP() << "no page build output";
  const EmbeddedFileTable& table = embedded_page_files();
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++count;
    // Keys are paths relative to the build directory with forward slashes and a leading one:
    // <dist>/assets/app.js becomes "/assets/app.js".
    std::string key = "/" + entry.path().lexically_relative(dist).generic_string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const EmbeddedFile* file = table.find(key);
    ASSERT_NE(file, nullptr) << key;
    // Compression can make a tiny or incompressible file slightly larger, so up to 15 extra bytes
    // are accepted.
    EXPECT_LT(file->compressed_size, file->size + 16) << key;
    EXPECT_EQ(decompress_embedded_file(*file), bytes.str()) << key;
  }
  // The loop shows that each file on disk is in the table; equal counts show that the table has no
  // entries beyond those.
  EXPECT_EQ(table.file_count, count);
  auto shell = lookupEmbeddedFile("/some/route");
  ASSERT_TRUE(shell.has_value());
  EXPECT_EQ(shell->key, "/index.html");
  EXPECT_NE(shell->bytes.find("id=\"root\""), std::string::npos);
}

}  // namespace
}  // namespace brenvale
