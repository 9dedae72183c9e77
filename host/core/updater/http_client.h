// The update service's view of HTTP: one GET with headers, answered with
// the status and body, or streamed piece by piece for downloads. Failures to
// reach the server are thrown as UpdateError.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale::updater {

struct HttpResponse {
  long status = 0;
  std::string body;
};

// What a streamed download reports: once the answer's head is in (with the
// announced length, if any), then every piece of the body as it arrives.
struct DownloadSink {
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::string_view piece)> piece;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResponse get(const std::string& url, const std::vector<std::string>& headers) = 0;
  // Calls the sink only for a success status; returns the status.
  virtual long download(const std::string& url, const std::vector<std::string>& headers,
                        const DownloadSink& sink) = 0;
};

}  // namespace brenvale::updater
