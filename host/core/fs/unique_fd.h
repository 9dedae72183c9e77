// An owned file descriptor, closed when it goes out of scope. `release`
// hands it back for a close whose result matters (a written file's close can
// report the write's failure).
#pragma once

#include <unistd.h>

#include <utility>

namespace brenvale {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace brenvale
