/*
 * Carries out the page's file commands. Each handler takes its arguments from JSON, lets
 * ScopeGuard turn the raw path into the one to work on, does the file operation and returns JSON,
 * or throws CommandError with the system's message. register_fs_commands binds the handlers to
 * their names with one shared guard and marks them to run on a worker.
 */
#include "core/fs/fs_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/fs/atomic_write.h"
#include "core/fs/file_descriptor.h"
#include "core/fs/utf8.h"

namespace brenvale {

namespace fs = std::filesystem;

// ENOENT becomes "No such file or directory (os error 2)". The tests compare this text in full.
std::string describe_system_error(const std::error_code& ec) {
  return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

namespace {

// Text files the page reads are planner files and rosters; anything larger
// is refused rather than held in memory whole.
constexpr std::size_t kMaxTextFileBytes = 64u << 20;

// Reads the whole file; refuses to follow a symlink put in place of the
// checked final component after the check. Only regular files are read: a
// device or pipe picked in a panel would otherwise never end (O_NONBLOCK keeps
// the open of a pipe from waiting for a writer).
std::error_code read_all(const fs::path& path, std::string& out) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return {errno, std::generic_category()};
  struct stat info {};
  // The check is made on the open descriptor, not the path, so the object examined is the one that
  // is read.
  if (::fstat(fd.get(), &info) != 0) return {errno, std::generic_category()};
  if (!S_ISREG(info.st_mode)) {
    return std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                      : std::errc::invalid_argument);
  }
  // Refuses an oversized file before memory is reserved for it. Exactly 67108864 bytes still
  // passes; one more does not.
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxTextFileBytes) {
    return std::make_error_code(std::errc::file_too_large);
  }
  out.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    // The size seen earlier is not binding: the file may grow while it is read. Checking again
    // before each read means `out` can pass the limit by at most one buffer of 65536 bytes.
    if (out.size() > kMaxTextFileBytes) return std::make_error_code(std::errc::file_too_large);
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {errno, std::generic_category()};
    }
    if (n == 0) return {};
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

Json exists(const ScopeGuard& scopes, const Json& args) {
  fs::path path = scopes.require_path("fs.exists", require_string(args, "path"));
  std::error_code ec;
  // With the error_code overload, a path whose status cannot be determined answers false instead
  // of throwing.
  return fs::exists(path, ec);
}

Json mkdir(const ScopeGuard& scopes, const Json& args) {
  fs::path path = scopes.require_path("fs.mkdir", require_string(args, "path"));
  bool recursive = optional_bool(args, "recursive", false);
  std::error_code ec;
  // create_directories accepts a directory that is already there. create_directory then returns
  // false with `ec` clear, so the non-recursive form has to set the "File exists" error itself.
  if (recursive) {
    fs::create_directories(path, ec);
  } else if (!fs::create_directory(path, ec) && !ec) {
    ec = std::make_error_code(std::errc::file_exists);
  }
  if (ec) throw CommandError(describe_system_error(ec));
  return nullptr;
}

Json copy_file(const ScopeGuard& scopes, const Json& args) {
  std::string from_raw = require_string(args, "from");
  std::string to_raw = require_string(args, "to");
  // Both paths are checked before anything is touched, so a refused target leaves no partial copy.
  // The raw strings are kept because the error quotes the paths as the page gave them.
  fs::path from = scopes.require_path("fs.copyFile", from_raw);
  fs::path to = scopes.require_path("fs.copyFile", to_raw);
  std::error_code ec;
  // Copying a file onto itself is refused by copy_file rather than
  // truncating it.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    throw CommandError("failed to copy file from path: " + from_raw + ", to path: " + to_raw +
                       " with error: " + describe_system_error(ec));
  }
  return nullptr;
}

Json read_dir(const ScopeGuard& scopes, const Json& args) {
  std::string raw = require_string(args, "path");
  fs::path path = scopes.require_path("fs.readDir", raw);
  auto fail = [&](const std::error_code& ec) {
    return CommandError("failed to read directory at path: " + raw +
                        " with error: " + describe_system_error(ec));
  };
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) throw fail(ec);
  Json entries = Json::array();
  // increment(ec) reports a failure through `ec` and turns the iterator into the end iterator, so
  // a failed step ends the loop just like a complete listing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // The entry itself, not what a symlink points to.
    fs::file_status status = it->symlink_status(ec);
    if (ec) throw fail(ec);
    // A name that is not UTF-8 is shown with replacement characters.
    entries.push_back({{"name", to_valid_utf8(it->path().filename().native())},
                       {"isDirectory", fs::is_directory(status)},
                       {"isFile", fs::is_regular_file(status)},
                       {"isSymlink", fs::is_symlink(status)}});
  }
  // Tells a listing cut short by a failed increment from a complete one; without it the page would
  // get a partial list as if it were whole.
  if (ec) throw fail(ec);
  return entries;
}

Json remove(const ScopeGuard& scopes, const Json& args) {
  // A symlink is removed itself, never what it points to.
  fs::path path = scopes.require_path("fs.remove", require_string(args, "path"), FinalLink::Keep);
  bool recursive = optional_bool(args, "recursive", false);
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link still counts as present and can be
  // removed. The existence test is needed because remove and remove_all treat a missing path as
  // success, whereas the page is to get an error.
  fs::file_status status = fs::symlink_status(path, ec);
  if (!ec && !fs::exists(status)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  if (!ec) {
    // remove_all deletes links inside the tree without entering them. Plain remove refuses a
    // directory that still has entries.
    if (recursive) {
      fs::remove_all(path, ec);
    } else {
      fs::remove(path, ec);
    }
  }
  if (ec) throw CommandError(describe_system_error(ec));
  return nullptr;
}

Json read_text_file(const ScopeGuard& scopes, const Json& args) {
  std::string raw = require_string(args, "path");
  fs::path path = scopes.require_path("fs.readTextFile", raw);
  std::string bytes;
  if (auto ec = read_all(path, bytes)) {
    throw CommandError("failed to read file as text at path: " + raw +
                       " with error: " + describe_system_error(ec));
  }
  // The buffer can be as large as 64 MiB, so it is moved rather than copied.
  return into_valid_utf8(std::move(bytes));
}

Json write_text_file(const ScopeGuard& scopes, const Json& args) {
  std::string raw = require_string(args, "path");
  std::string text = require_string(args, "text");
  // No FinalLink::Keep here: the final link must already be resolved, since the atomic write ends
  // in a rename, which would replace a link instead of the file it points to.
  fs::path path = scopes.require_path("fs.writeTextFile", raw);
  if (auto ec = write_file_atomically(path, text)) {
    throw CommandError("failed to write bytes to file at path: " + raw +
                       " with error: " + describe_system_error(ec));
  }
  return nullptr;
}

}  // namespace

void register_fs_commands(CommandRegistry& registry, std::shared_ptr<const ScopeGuard> scopes) {
  using Handler = Json (*)(const ScopeGuard&, const Json&);
  const std::pair<const char*, Handler> commands[] = {
      {"fs.exists", exists},
      {"fs.mkdir", mkdir},
      {"fs.copyFile", copy_file},
      {"fs.readDir", read_dir},
      {"fs.remove", remove},
      {"fs.readTextFile", read_text_file},
      {"fs.writeTextFile", write_text_file},
  };
  for (const auto& [name, handler] : commands) {
    // Each command holds its own shared_ptr, so the guard lives as long as any registered command.
    // `handler = handler` makes a real variable of the structured binding, which cannot be
    // captured by name before C++20.
    registry.add({name, Execution::Worker, [scopes, handler = handler](const Json& args) {
                    return handler(*scopes, args);
                  }});
  }
}

}  // namespace brenvale
