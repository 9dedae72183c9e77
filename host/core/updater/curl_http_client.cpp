/*
 * Performs blocking HTTPS requests, each with its own curl handle and its own Transfer. perform()
 * sets the options and runs the request while on_data() receives the body, collecting it for get()
 * or handing it to the sink for download(). An HTTP error status is returned like any other; a
 * transfer that fails is thrown as UpdateError, and an exception from the sink reaches the caller
 * unchanged.
 */
#include "core/updater/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "core/updater/manifest.h"

namespace brenvale::updater {

namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// call_once lets requests on several threads start at the same time: one initialises libcurl, the
// others wait until it is done.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer's state, reached from curl's callbacks.
struct Transfer {
  CURL* handle = nullptr;
  const DownloadSink* sink = nullptr;  // null: collect the body
  std::string body;
  bool head_seen = false;
  bool success = false;
  std::exception_ptr failure;  // thrown by the sink; must not cross curl's C frames
};

// curl calls this once per piece and takes any return value other than the byte count as an error.
// The try spans the whole function, so a failed append to `body` is caught as well as a throwing
// sink.
std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) try {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->sink == nullptr) {
    t->body.append(data, n);
    return n;
  }
  // The status is known once body bytes arrive, so it is read at the first piece and kept in
  // `success` for the later ones.
  if (!t->head_seen) {
    t->head_seen = true;
    long status = 0;
    curl_easy_getinfo(t->handle, CURLINFO_RESPONSE_CODE, &status);
    t->success = status >= 200 && status < 300;
    if (t->success && t->sink->started) {
      curl_off_t length = -1;
      curl_easy_getinfo(t->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      // curl reports -1 when the server announced no length; the sink then gets an empty optional.
      t->sink->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
  }
  // The body of a 404, say, is counted as consumed but not passed on, so the transfer ends
  // normally and the caller gets the status.
  if (t->success && t->sink->piece) t->sink->piece(std::string_view(data, n));
  return n;
} catch (...) {
  static_cast<Transfer*>(user)->failure = std::current_exception();
  return 0;  // aborts the transfer
}

long perform(const CurlOptions& options, const std::string& url,
             const std::vector<std::string>& headers, Transfer& transfer) {
  global_init();
  EasyHandle easy(curl_easy_init());
  if (!easy) throw UpdateError("could not start a request for " + url);
  CURL* h = easy.get();
  transfer.handle = h;

  HeaderList list;
  for (const auto& header : headers) {
    // On failure the append returns null and leaves the old list intact, still owned by `list`. On
    // success `grown` heads the same nodes, so ownership is released before the reset; a plain
    // reset could free the list just extended.
    curl_slist* grown = curl_slist_append(list.get(), header.c_str());
    if (grown == nullptr) throw UpdateError("could not start a request for " + url);
    list.release();
    list.reset(grown);
  }

  // curl keeps pointers to this buffer and to the header list, not copies, so both must live until
  // curl_easy_perform returns.
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file->c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, options.user_agent.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
  // Without this libcurl may use signals for timeouts, which does not go with a program of several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled transfer (under 1 byte/s for a minute) fails instead of hanging.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);

  CURLcode code = curl_easy_perform(h);
  // Looked at before `code`: the abort from on_data makes curl report a write error, which would
  // hide the sink's own exception.
  if (transfer.failure) std::rethrow_exception(transfer.failure);
  if (code != CURLE_OK) {
    // curl may leave the buffer empty, in which case the general text for the code is used.
    std::string reason = error[0] != '\0' ? error : curl_easy_strerror(code);
    throw UpdateError("error sending request for url (" + url + "): " + reason);
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(std::move(options)) {}

HttpResponse CurlHttpClient::get(const std::string& url, const std::vector<std::string>& headers) {
  Transfer transfer;
  long status = perform(options_, url, headers, transfer);
  return {status, std::move(transfer.body)};
}

long CurlHttpClient::download(const std::string& url, const std::vector<std::string>& headers,
                              const DownloadSink& sink) {
  Transfer transfer;
  transfer.sink = &sink;
  long status = perform(options_, url, headers, transfer);
  // An empty body never reaches the data callback; it still started.
  if (!transfer.head_seen && status >= 200 && status < 300 && sink.started) sink.started(0);
  return status;
}

}  // namespace brenvale::updater
