// How a request path of the page maps to one of its files. Shared by the
// embedded file table (the app) and the dev host's file serving.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brenvale {

// Percent-decodes a URL path. Returns nothing for a malformed escape or an
// encoded NUL.
std::optional<std::string> percent_decode(std::string_view text);

// Resolves a request path ("/assets/x.js", "/", "") to a file key ("/index.html",
// "/assets/x.js") among those for which `exists` is true: drop one trailing
// "/", percent-decode, empty means "/index.html"; try the path, then the path +
// ".html", then the path + "/index.html", then "/index.html". Nothing when even
// the shell is missing. Keys always start with "/".
std::optional<std::string> resolve_page_path(std::string_view request_path,
                                             const std::function<bool(const std::string&)>& exists);

}  // namespace brenvale
