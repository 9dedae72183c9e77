// HttpClient over libcurl: HTTPS only (redirects included), certificates
// and host names always verified, proxies from the usual environment
// variables (libcurl's own handling of http_proxy, https_proxy, no_proxy).
#pragma once

#include <filesystem>
#include <optional>

#include "core/updater/http_client.h"

namespace brenvale::updater {

struct CurlOptions {
  // Certificate authorities to trust instead of the system's (tests only).
  std::optional<std::filesystem::path> ca_file;
  std::string user_agent = "Brenvale";
};

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(CurlOptions options = {});
  HttpResponse get(const std::string& url, const std::vector<std::string>& headers) override;
  long download(const std::string& url, const std::vector<std::string>& headers,
                const DownloadSink& sink) override;

 private:
  CurlOptions options_;
};

}  // namespace brenvale::updater
