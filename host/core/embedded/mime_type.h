// MIME types of the page's files: by file name first, by the first bytes
// where the name says nothing.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

std::string mime_type_for(std::string_view file_name, std::string_view content);

// Whether a type is text that should be sent with "; charset=utf-8".
bool is_text_mime_type(std::string_view mime_type);

// The Content-Type a file of this type is served with: the type itself, with
// "; charset=utf-8" for text.
std::string served_content_type(std::string_view mime_type);

}  // namespace brenvale
