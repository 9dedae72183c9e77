/*
 * Saves bytes sent by the page as a new file in the download folder and answers with where they
 * went. A request has its name made plain and its contents decoded and measured before the disk is
 * touched, so a refused request leaves nothing behind. Then a free name is looked up and created
 * exclusively, again and again until no other file wins the race for it. Only a file written in
 * full is allowed to be revealed.
 */
#include "core/downloads/download_service.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/downloads/download_path.h"
#include "core/fs/file_descriptor.h"
#include "core/fs/fs_service.h"
#include "core/fs/utf8.h"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

// Exports are a table or a few pages of a picture; anything larger is a mistake of the caller.
constexpr std::size_t kMaxDownloadBytes = 256u << 20;

std::string decoded_base64(const std::string& text) {
  if (sodium_init() < 0) throw CommandError("the base64 decoder could not start");
  // Four characters give three bytes, and the extra 3 leave room for a remainder: 10 characters
  // get 10 / 4 * 3 + 3 = 9 bytes. `length` later cuts the string to what was decoded.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder can stop at a foreign character and still report success, so
  // `end` must also have reached the end of the text.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    throw CommandError("invalid args `base64`: expected base64 text");
  }
  out.resize(length);
  return out;
}

std::string contents_of(const Json& args) {
  // `text` wins when both are given.
  if (args.contains("text")) return require_string(args, "text");
  if (args.contains("base64")) return decoded_base64(require_string(args, "base64"));
  throw CommandError("invalid args: expected `text` or `base64`");
}

// The link itself is looked at, not its target, so a dangling symlink counts as taken. Following
// it would call the name free while the exclusive create kept failing, and the loop in save()
// would never end.
bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Writes the bytes into a file that did not exist; false when another file took the name
// between the look and the creation.
bool write_new_file(const fs::path& path, const std::string& bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd.valid()) {
    // O_EXCL makes the check and the creation one step, so this is the only outcome worth another
    // name; other errors would come back on each try.
    if (errno == EEXIST) return false;
    throw CommandError("failed to save " + to_valid_utf8(path.native()) + ": " +
                       describe_system_error({errno, std::generic_category()}));
  }
  std::error_code ec = write_all(fd.get(), bytes);
  if (!ec && ::fsync(fd.get()) != 0) ec = {errno, std::generic_category()};
  // Closed by hand because a late write error may show up only in the result of close().
  if (!ec && ::close(fd.release()) != 0) ec = {errno, std::generic_category()};
  if (ec) {
    std::error_code ignored;
    // A partly written file is removed, and a failure to do so is ignored so that the first error
    // is the one reported.
    fs::remove(path, ignored);
    throw CommandError("failed to save " + to_valid_utf8(path.native()) + ": " +
                       describe_system_error(ec));
  }
  return true;
}

Json save(const AppDirs& dirs, const ScopeGuard& scopes, const Json& args) {
  const std::string name = safe_download_name(require_string(args, "name"));
  const std::string bytes = contents_of(args);
  if (bytes.size() > kMaxDownloadBytes) throw CommandError("the file is too large to save");
  const fs::path folder = download_folder(dirs);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    throw CommandError("failed to create the folder " + to_valid_utf8(folder.native()) + ": " +
                       describe_system_error(ec));
  }
  for (;;) {
    const fs::path path = unique_download_path(folder, name, taken);
    // The name was taken in the meantime; the next search sees that file and moves on to a higher
    // number.
    if (!write_new_file(path, bytes)) continue;
    scopes.allow_reveal(path.native());
    return {{"path", to_valid_utf8(path.native())},
            {"name", to_valid_utf8(path.filename().native())},
            {"folder", to_valid_utf8(folder.native())}};
  }
}

}  // namespace

fs::path download_folder(const AppDirs& dirs) {
  // A configured folder is returned without a look at whether it exists, since save() creates it.
  // "Downloads" is used only when it is already there.
  if (dirs.download_dir && !dirs.download_dir->empty()) return *dirs.download_dir;
  std::error_code ec;
  const fs::path downloads = dirs.home_dir / "Downloads";
  return fs::is_directory(downloads, ec) ? downloads : dirs.home_dir;
}

void register_download_commands(CommandRegistry& registry, const AppDirs& dirs,
                                std::shared_ptr<const ScopeGuard> scopes) {
  // The handler outlives this call, so it keeps its own copy of `dirs` and a share of `scopes`.
  registry.add({"downloads.save", Execution::Worker,
                [dirs, scopes](const Json& args) { return save(dirs, *scopes, args); }});
}

}  // namespace brenvale
