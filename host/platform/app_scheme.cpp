/*
 * Answers WebKit's requests for the application's URI scheme from the embedded file table.
 * register_app_scheme installs serve on a context; serve checks the origin, looks up the path and
 * finishes the request once, through finish_with_error or with a response built around the file's
 * bytes. The table is handed over as a bare pointer, so it must outlive the context's use of the
 * scheme.
 */
#include "platform/app_scheme.h"

#include <memory>
#include <string>

#include "core/embedded/mime_type.h"
#include "core/webview/app_url.h"
#include "platform/glib_handles.h"

namespace brenvale::platform {

namespace {

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code,
                       const std::string& message) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& files = *static_cast<const EmbeddedFileTable*>(data);
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  if (uri == nullptr || !is_app_url(uri)) {
    finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED, "not the application's origin");
    return;
  }
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  std::optional<ServedFile> file;
  // WebKit calls serve through a C interface, which an exception must not unwind through, so a
  // lookup that throws becomes an error answer.
  try {
    file = lookupEmbeddedFile(files, path != nullptr ? path : "/");
  } catch (const std::exception& e) {
    finish_with_error(request, G_IO_ERROR_INVALID_DATA, e.what());
    return;
  }
  if (!file) {
    finish_with_error(request, G_IO_ERROR_NOT_FOUND, "not found");
    return;
  }

  // Taken before the move below, after which the length of file->bytes can no longer be relied on.
  const gsize size = file->bytes.size();
  // The bytes move into GLib's keeping; the stream reads them in place.
  auto owned = std::make_unique<std::string>(std::move(file->bytes));
  // The pointer has to come from the string's final place: a short string may keep its characters
  // inside the object, so one taken before the move could dangle.
  const char* text = owned->data();
  // The free function receives the string object, not the text, and deleting it frees both once
  // the last reference to the bytes is gone.
  GBytesPtr bytes(g_bytes_new_with_free_func(
      text, size, [](gpointer p) { delete static_cast<std::string*>(p); }, owned.release()));
  auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = GObjectRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  const std::string content_type = served_content_type(file->mime_type);
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // The header itself must be present too: module scripts are refused without it.
  SoupHeadersPtr headers(soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
  soup_message_headers_replace(headers.get(), "Content-Type", content_type.c_str());
  soup_message_headers_replace(headers.get(), "Content-Length", std::to_string(size).c_str());
  soup_message_headers_replace(headers.get(), "Cache-Control", "no-cache");
  // set_http_headers takes over the headers.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const EmbeddedFileTable& files) {
  // The const_cast only fits the gpointer parameter, since serve casts back to const. The last
  // argument is null because the table is not owned and nothing is to be freed with the
  // registration.
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), serve,
                                         const_cast<EmbeddedFileTable*>(&files), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kAppScheme).c_str());
}

}  // namespace brenvale::platform
