// What the update tests make for themselves at test time: a certificate
// authority and server certificates (openssl CLI), a local HTTPS server on
// 127.0.0.1 (cpp-httplib), a minisign key pair and signatures (minisign CLI)
// and gzip tar packages (libarchive). No key or certificate is kept in the
// repository.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brenvale::updater::testing {

namespace fs = std::filesystem;

using TempDir = brenvale::testing::TempDir;

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline void run_or_fail(const std::string& command) {
  int rc = std::system((command + " >/dev/null 2>&1").c_str());
  ASSERT_EQ(rc, 0) << command;
}

inline std::string base64(std::string_view bytes) {
  if (sodium_init() < 0) return {};
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// A CA, a server certificate it signed for IP 127.0.0.1 only (so
// "localhost" does not match), and a self-signed certificate nobody trusts.
struct TestCertificates {
  TempDir dir;
  fs::path ca_file, server_cert, server_key, untrusted_cert, untrusted_key;

  TestCertificates() {
    const fs::path d = dir.path();
    ca_file = d / "ca.pem";
    server_cert = d / "server.pem";
    server_key = d / "server.key";
    untrusted_cert = d / "untrusted.pem";
    untrusted_key = d / "untrusted.key";
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    write_text(d / "ext.cnf", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    run_or_fail("openssl req -x509 " + ec + " -keyout " + (d / "ca.key").string() + " -out " +
                ca_file.string() +
                " -days 2 -subj /CN=brenvale-test-ca"
                " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
    run_or_fail("openssl req " + ec + " -keyout " + server_key.string() + " -out " +
                (d / "server.csr").string() + " -subj /CN=127.0.0.1");
    run_or_fail("openssl x509 -req -in " + (d / "server.csr").string() + " -CA " +
                ca_file.string() + " -CAkey " + (d / "ca.key").string() +
                " -CAcreateserial -days 2 -out " + server_cert.string() + " -extfile " +
                (d / "ext.cnf").string());
    run_or_fail("openssl req -x509 " + ec + " -keyout " + untrusted_key.string() + " -out " +
                untrusted_cert.string() +
                " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
  }
};

// An HTTPS server on 127.0.0.1 with a random port, serving what the test
// puts in `routes` and counting the requests per path.
class HttpsServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
  };

  HttpsServer(const fs::path& cert, const fs::path& key) : server_(cert.c_str(), key.c_str()) {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
      accept_[request.path] = request.get_header_value("Accept");
      auto it = routes_.find(request.path);
      if (it == routes_.end()) {
        response.status = 404;
        return;
      }
      response.status = it->second.status;
      if (!it->second.body.empty()) response.set_content(it->second.body, it->second.content_type);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only ends a server that is already listening: stopping one whose
    // thread has not got that far leaves it listening and the join hangs.
    for (int i = 0; i < 10000 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~HttpsServer() {
    server_.stop();
    thread_.join();
  }

  void route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  std::string accept_header(const std::string& path) {
    std::lock_guard lock(mutex_);
    return accept_[path];
  }
  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> accept_;
};

// A port on 127.0.0.1 that nothing listens on.
inline int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// A minisign key pair made with the minisign CLI, without a password.
class MinisignKeys {
 public:
  MinisignKeys() {
    run_or_fail("minisign -G -W -f -p " + pub().string() + " -s " + sec().string());
  }
  // The update settings' form of the public key.
  std::string public_key_setting() const { return base64(read_text(pub())); }

  // The manifest's form of a signature over bytes.
  std::string sign(std::string_view bytes, bool legacy = false,
                   const std::string& trusted_comment = "timestamp:1") const {
    const fs::path message = dir_.path() / "message";
    const fs::path sig = dir_.path() / "message.minisig";
    write_text(message, bytes);
    run_or_fail("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + sec().string() +
                " -t '" + trusted_comment + "' -x " + sig.string() + " -m " + message.string());
    return base64(read_text(sig));
  }
  std::string signature_file(std::string_view bytes, bool legacy = false) const {
    std::string encoded = sign(bytes, legacy);
    std::string file(encoded.size(), '\0');
    std::size_t len = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(file.data()), file.size(), encoded.data(),
                      encoded.size(), nullptr, &len, nullptr, sodium_base64_VARIANT_ORIGINAL);
    file.resize(len);
    return file;
  }

 private:
  fs::path pub() const { return dir_.path() / "key.pub"; }
  fs::path sec() const { return dir_.path() / "key.sec"; }
  TempDir dir_;
};

// A gzip tar made in memory from (name, content) members; a name ending in
// "/" is a directory, a content starting with "->" a symbolic link.
inline std::string make_package(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out;
  std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
  archive_write_set_format_pax_restricted(writer.get());
  archive_write_add_filter_gzip(writer.get());
  archive_write_open(
      writer.get(), &out, nullptr,
      [](archive*, void* data, const void* buffer, std::size_t size) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
        return static_cast<la_ssize_t>(size);
      },
      nullptr);
  for (const auto& [name, content] : members) {
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                   archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    if (name.back() == '/') {
      archive_entry_set_filetype(entry.get(), AE_IFDIR);
      archive_entry_set_perm(entry.get(), 0755);
      archive_write_header(writer.get(), entry.get());
    } else if (content.rfind("->", 0) == 0) {
      archive_entry_set_filetype(entry.get(), AE_IFLNK);
      archive_entry_set_symlink(entry.get(), content.substr(2).c_str());
      archive_entry_set_perm(entry.get(), 0777);
      archive_write_header(writer.get(), entry.get());
    } else {
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      archive_entry_set_perm(entry.get(), 0755);
      archive_entry_set_size(entry.get(), static_cast<la_int64_t>(content.size()));
      archive_write_header(writer.get(), entry.get());
      archive_write_data(writer.get(), content.data(), content.size());
    }
  }
  archive_write_close(writer.get());
  return out;
}

}  // namespace brenvale::updater::testing
