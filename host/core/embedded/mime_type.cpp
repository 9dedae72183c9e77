/*
 * Chooses a MIME type from a file's extension and, when that is missing or unknown, from its
 * contents. The contents are compared with binary signatures first, then with the openings of
 * HTML, SVG and XML, and finally tested for being UTF-8 text at all. A separate step adds the
 * charset to the types that count as text when a file is served.
 */
#include "core/embedded/mime_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace brenvale {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned because std::tolower is undefined for negative values, which bytes
  // above 0x7f could be as plain char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view extension_of(std::string_view name) {
  auto slash = name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  auto dot = base.find_last_of('.');
  // A leading dot starts a hidden name, not an extension: ".env" has none, while "/a.b/site.CSS"
  // gives "CSS", as only the part after the last slash counts.
  if (dot == std::string_view::npos || dot == 0) return {};
  return base.substr(dot + 1);
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kByExtension{{
    {"html", "text/html"},        {"htm", "text/html"},
    {"js", "text/javascript"},    {"mjs", "text/javascript"},
    {"css", "text/css"},          {"json", "application/json"},
    {"map", "application/json"},  {"webmanifest", "application/manifest+json"},
    {"svg", "image/svg+xml"},     {"png", "image/png"},
    {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},         {"webp", "image/webp"},
    {"avif", "image/avif"},       {"ico", "image/x-icon"},
    {"woff", "font/woff"},        {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},          {"otf", "font/otf"},
    {"wasm", "application/wasm"}, {"txt", "text/plain"},
    {"csv", "text/csv"},          {"xml", "application/xml"},
    {"pdf", "application/pdf"},   {"mp3", "audio/mpeg"},
}};

bool starts_with(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// Whether the bytes read as UTF-8 text without NULs; a sequence cut off by
// the end of a sample counts as text.
bool looks_like_utf8_text(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0) return false;
    // The high bits of the first byte tell how many bytes follow. For 0xc3 0xa9, 0xc3 >> 5 is 6,
    // so one more is expected; 0xa9 >> 6 is 2, which marks it as a continuation, and `i` moves on
    // by 2.
    std::size_t extra = 0;
    if (c < 0x80) {
      extra = 0;
    } else if ((c >> 5) == 0x6) {
      extra = 1;
    } else if ((c >> 4) == 0xe) {
      extra = 2;
    } else if ((c >> 3) == 0x1e) {
      extra = 3;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= extra && i + k < s.size(); ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string sniff(std::string_view content) {
  if (starts_with(content, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts_with(content, "\xff\xd8\xff")) return "image/jpeg";
  if (starts_with(content, "GIF87a") || starts_with(content, "GIF89a")) return "image/gif";
  if (starts_with(content, "RIFF") && content.substr(8, 4) == "WEBP") return "image/webp";
  if (starts_with(content, "wOF2")) return "font/woff2";
  if (starts_with(content, "wOFF")) return "font/woff";
  if (starts_with(content, "%PDF-")) return "application/pdf";
  // The length is spelled out because the signature starts with a NUL; as a C string it would be
  // an empty prefix, which matches everything.
  if (starts_with(content, std::string_view("\0asm", 4))) return "application/wasm";

  // Text: skip a byte-order mark and leading white space, then look at the start.
  std::string_view text = content;
  if (starts_with(text, "\xef\xbb\xbf")) text.remove_prefix(3);
  auto first = text.find_first_not_of(" \t\r\n");
  // Lowered because the tags may be written in either case; 64 characters are enough for the
  // openings tested below.
  std::string head = lower(first == std::string_view::npos ? "" : text.substr(first, 64));
  if (starts_with(head, "<!doctype html") || starts_with(head, "<html")) return "text/html";
  if (starts_with(head, "<svg")) return "image/svg+xml";
  if (starts_with(head, "<?xml")) {
    // An XML declaration may come before an SVG root, so the tag is looked for further on, within
    // the first 512 bytes.
    return lower(text.substr(0, 512)).find("<svg") != std::string::npos ? "image/svg+xml"
                                                                        : "application/xml";
  }
  // Only a sample is checked, and its cut may fall inside a character. Empty content passes as
  // text.
  if (looks_like_utf8_text(content.substr(0, 4096))) return "text/plain";
  return "application/octet-stream";
}

}  // namespace

// A known extension settles the type without a look at the contents, so "a.json" is JSON whatever
// it holds. The table is in lower case, hence the lowered extension.
std::string mime_type_for(std::string_view file_name, std::string_view content) {
  std::string ext = lower(extension_of(file_name));
  if (!ext.empty()) {
    for (const auto& [known, type] : kByExtension) {
      if (known == ext) return std::string(type);
    }
  }
  return sniff(content);
}

// Covers the text types whose names do not start with "text/"; JavaScript needs no entry, as the
// table calls it "text/javascript".
bool is_text_mime_type(std::string_view mime_type) {
  return starts_with(mime_type, "text/") || mime_type == "image/svg+xml" ||
         mime_type == "application/json" || mime_type == "application/manifest+json" ||
         mime_type == "application/xml";
}

// "text/css" becomes "text/css; charset=utf-8", while "image/png" stays as it is.
std::string served_content_type(std::string_view mime_type) {
  std::string content_type(mime_type);
  if (is_text_mime_type(mime_type)) content_type += "; charset=utf-8";
  return content_type;
}

}  // namespace brenvale
