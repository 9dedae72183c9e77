/*
 * Replaces the installed executable with the file of the same name from a gzip tar held in memory.
 * Entries are read in order until one matches; its data goes into a scratch directory beside the
 * executable, gets its size and mode, is synced and is then renamed over the old file. Up to that
 * rename the installed file is untouched, so an earlier failure throws UpdateError and leaves it
 * as it was.
 */
#include "core/updater/installer.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/fs/file_descriptor.h"
#include "core/updater/manifest.h"

namespace brenvale::updater {

namespace fs = std::filesystem;

namespace {

struct ArchiveDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveDeleter>;

// A directory that is removed with everything in it unless kept.
class ScratchDir {
 public:
  explicit ScratchDir(const fs::path& beside) {
    // The directory is made beside the executable because rename() works only within one file
    // system. For "/opt/app" the template is "/opt/.app.update-XXXXXX", whose X's mkdtemp replaces
    // in place.
    std::string templ =
        (beside.parent_path() / ("." + beside.filename().string() + ".update-XXXXXX")).string();
    if (::mkdtemp(templ.data()) == nullptr) {
      throw UpdateError("cannot write beside the installed application (" + beside.string() +
                        "): " + std::strerror(errno));
    }
    path_ = templ;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which matters when the destructor
    // runs during another exception. After a successful install the directory is already empty.
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Archives may list a top-level file as "app" or "./app"; both give "app" here. "bin/app" keeps
// its directory and so does not match a bare file name. A null path becomes an empty name.
std::string member_name(const char* pathname) {
  std::string_view name = pathname ? pathname : "";
  while (name.rfind("./", 0) == 0) name.remove_prefix(2);
  return std::string(name);
}

// Copies the current entry's data into fd.
void extract_entry(archive* reader, int fd) {
  const void* block = nullptr;
  std::size_t size = 0;
  la_int64_t offset = 0;
  la_int64_t written = 0;
  while (true) {
    int r = archive_read_data_block(reader, &block, &size, &offset);
    if (r == ARCHIVE_EOF) return;
    if (r != ARCHIVE_OK) {
      throw UpdateError(std::string("the update package is damaged: ") +
                        archive_error_string(reader));
    }
    // `written` is where the descriptor stands. After 512 bytes at offset 0, a block at offset
    // 4096 finds it at 512, so the position is moved to 4096 first.
    if (offset != written) {
      // Sparse entries: leave the hole as zeros.
      if (::lseek(fd, offset, SEEK_SET) < 0) throw UpdateError("cannot write the new version");
      written = offset;
    }
    if (std::error_code ec = write_all(fd, {static_cast<const char*>(block), size})) {
      throw UpdateError("cannot write the new version: " + ec.message());
    }
    written += static_cast<la_int64_t>(size);
  }
}

}  // namespace

void install_package(std::string_view gzip_tar, const fs::path& installed_executable) {
  // A bare file name has an empty parent path, which could not be opened for the directory sync at
  // the end.
  const fs::path executable = fs::absolute(installed_executable);
  struct stat installed {};
  if (::stat(executable.c_str(), &installed) != 0 || !S_ISREG(installed.st_mode)) {
    throw UpdateError("the installed application was not found at " + executable.string());
  }
  const std::string wanted = executable.filename().string();

  ArchiveReader reader(archive_read_new());
  if (!reader) throw UpdateError("cannot read the update package");
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  // libarchive reads straight from this memory, so the bytes behind `gzip_tar` must stay valid
  // until the reader is done.
  if (archive_read_open_memory(reader.get(), gzip_tar.data(), gzip_tar.size()) != ARCHIVE_OK) {
    throw UpdateError(std::string("the update package is not a gzip tar archive: ") +
                      archive_error_string(reader.get()));
  }

  ScratchDir scratch(executable);
  const fs::path staged = scratch.path() / wanted;
  bool found = false;
  archive_entry* entry = nullptr;
  while (!found) {
    int r = archive_read_next_header(reader.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    // A warning still leaves a usable header, so it is let through here; for the entry's data
    // extract_entry accepts no warnings.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      throw UpdateError(std::string("the update package is damaged: ") +
                        archive_error_string(reader.get()));
    }
    // Only a regular file at the top level named like the executable is
    // taken; nothing else in the package is written anywhere.
    if (archive_entry_filetype(entry) != AE_IFREG ||
        member_name(archive_entry_pathname(entry)) != wanted) {
      continue;
    }
    // The mode of the installed file, made executable for its readers.
    mode_t mode = (installed.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID)) | S_IXUSR;
    // The file starts with 0700 and gets `mode` from fchmod, which the umask does not narrow. An
    // installed 0644 becomes 0744, and 04755 becomes 0755.
    UniqueFd out(::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700));
    if (out.get() < 0) {
      throw UpdateError(std::string("cannot write the new version: ") + std::strerror(errno));
    }
    extract_entry(reader.get(), out.get());
    // Seeking alone does not lengthen a file, so ftruncate supplies a hole at the end. Size and
    // mode are set before fsync so that it covers them, and the result of close counts too, as it
    // can report a late write error.
    if (::ftruncate(out.get(), archive_entry_size(entry)) != 0 || ::fchmod(out.get(), mode) != 0 ||
        ::fsync(out.get()) != 0 || ::close(out.release()) != 0) {
      throw UpdateError(std::string("cannot write the new version: ") + std::strerror(errno));
    }
    // Ends the loop at the first match; later entries of the same name are not read.
    found = true;
  }
  if (!found) {
    throw UpdateError("the update package holds no `" + wanted + "` at its top level");
  }

  // The rename is atomic: the path names either the old file or the complete new one. It must
  // follow the fsync, or a crash could leave the new name with missing data.
  if (::rename(staged.c_str(), executable.c_str()) != 0) {
    throw UpdateError("cannot replace the installed application (" + executable.string() +
                      "): " + std::strerror(errno));
  }
  // Make the rename itself durable.
  UniqueFd dir(::open(executable.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new version is already in place, so a failure to open or sync the directory is not
  // reported as a failed install.
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace brenvale::updater
