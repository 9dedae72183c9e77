// Folds a database's write-ahead log back into its file on a thread of its
// own, once the page's writes have paused, rather than in whichever page call
// happens to fill the log: SQLite's own checkpoint runs inside the commit
// that crosses its limit, and with its disk syncs that one call takes many
// times longer than the others.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace brenvale::sql {

class WalCheckpointer {
 public:
  struct Timing {
    // How long the writes must pause before the log is folded back.
    std::chrono::milliseconds quiet{250};
    // While writes go on without a pause, the longest a write waits for it.
    std::chrono::milliseconds at_most{2000};
  };

  // Starts the thread; it opens its own connection to `file` when it first
  // has work.
  explicit WalCheckpointer(std::filesystem::path file, Timing timing);
  ~WalCheckpointer();  // stops and joins the thread
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // After a call that may have written.
  void note_write();
  // The checkpoints run so far (for tests).
  std::size_t checkpoints() const;

 private:
  void run(const std::stop_token& stop);

  const std::filesystem::path file_;
  const Timing timing_;
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<std::chrono::steady_clock::time_point> first_unfolded_;
  std::chrono::steady_clock::time_point last_write_{};
  std::size_t checkpoints_ = 0;
  std::jthread thread_;  // last: starts once the members above exist
};

}  // namespace brenvale::sql
