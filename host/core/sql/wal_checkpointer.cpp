#include "core/sql/wal_checkpointer.h"

#include <sqlite3.h>

#include <cstdio>

#include "core/sql/sqlite.h"

namespace brenvale::sql {

WalCheckpointer::WalCheckpointer(std::filesystem::path file, Timing timing)
    : file_(std::move(file)),
      timing_(timing),
      thread_([this](const std::stop_token& stop) { run(stop); }) {}

WalCheckpointer::~WalCheckpointer() {
  thread_.request_stop();
  wake_.notify_all();
}

void WalCheckpointer::note_write() {
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    last_write_ = std::chrono::steady_clock::now();
    first = !first_unfolded_;
    if (first) first_unfolded_ = last_write_;
  }
  // Only the first write of a round wakes the thread: it then sleeps until
  // the pause is due and looks at the time of the last write again, so the
  // writes themselves never wait for it to be scheduled.
  if (first) wake_.notify_all();
}

std::size_t WalCheckpointer::checkpoints() const {
  std::lock_guard lock(mutex_);
  return checkpoints_;
}

void WalCheckpointer::run(const std::stop_token& stop) {
  std::optional<Connection> connection;
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (!first_unfolded_) {
      wake_.wait(lock, stop, [&] { return first_unfolded_.has_value(); });
      continue;
    }
    const auto due = std::min(last_write_ + timing_.quiet, *first_unfolded_ + timing_.at_most);
    if (std::chrono::steady_clock::now() < due) {
      // Sleeps until `due`; writes meanwhile move it, and it is looked at again then.
      wake_.wait_until(lock, stop, due, [] { return false; });
      continue;
    }
    first_unfolded_.reset();
    lock.unlock();
    try {
      if (!connection) connection.emplace(Connection::open(file_));
      // A connection knows the file is in WAL mode only once it has read it.
      connection->run_script("PRAGMA schema_version");
      // PASSIVE takes no lock that a reader or a writer waits for: it folds
      // back what it can and leaves the rest to the next round.
      const int rc = sqlite3_wal_checkpoint_v2(connection->get(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
      if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        std::fprintf(stderr, "brenvale: checkpoint of %s failed: %s\n", file_.c_str(),
                     database_error_text(connection->get()).c_str());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brenvale: checkpoint of %s failed: %s\n", file_.c_str(), e.what());
    }
    lock.lock();
    ++checkpoints_;
  }
}

}  // namespace brenvale::sql
