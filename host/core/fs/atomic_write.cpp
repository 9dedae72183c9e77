#include "core/fs/atomic_write.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/fs/file_descriptor.h"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::string random_suffix() {
  unsigned char bytes[6];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

std::error_code write_file_atomically(const fs::path& target, std::string_view bytes) {
  if (sodium_init() < 0) return std::make_error_code(std::errc::io_error);
  const fs::path dir = target.parent_path();

  // Keep the permissions of a file being replaced; a new file gets the
  // usual 0666 less the umask.
  struct stat existing {};
  bool replacing = ::stat(target.c_str(), &existing) == 0;
  if (replacing && S_ISDIR(existing.st_mode))
    return std::make_error_code(std::errc::is_a_directory);

  fs::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 8 && raw < 0; ++attempt) {
    // A shortened name keeps the temporary one within the system's limit.
    std::string stem = target.filename().native().substr(0, 100);
    temp = dir / ("." + stem + "." + random_suffix() + ".tmp");
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (raw < 0 && errno != EEXIST) return last_error();
  }
  if (raw < 0) return last_error();
  UniqueFd fd(raw);

  // `ec` is taken before the clean-up can change errno.
  auto fail = [&](std::error_code ec) {
    if (fd.valid()) ::close(fd.release());
    ::unlink(temp.c_str());
    return ec;
  };
  if (replacing && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) return fail(last_error());
  if (std::error_code ec = write_all(fd.get(), bytes)) return fail(ec);
  if (::fsync(fd.get()) != 0) return fail(last_error());
  if (::close(fd.release()) != 0) return fail(last_error());
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(last_error());
  return {};
}

}  // namespace brenvale
