#include "core/sql/connection_pool.h"

#include "core/sql/confinement.h"

namespace brenvale::sql {

ConnectionPool::ConnectionPool(std::filesystem::path file, std::size_t max_size, std::string key,
                               WalCheckpointer::Timing checkpoints)
    : file_(std::move(file)),
      max_size_(max_size == 0 ? 1 : max_size),
      key_(std::move(key)),
      checkpointer_(std::make_unique<WalCheckpointer>(file_, checkpoints)) {}

std::shared_ptr<ConnectionPool> ConnectionPool::open(std::filesystem::path file,
                                                     std::size_t max_size, std::string key,
                                                     WalCheckpointer::Timing checkpoints) {
  std::shared_ptr<ConnectionPool> pool(
      new ConnectionPool(std::move(file), max_size, std::move(key), checkpoints));
  pool->idle_.push_back(pool->connect());
  pool->open_ = 1;
  return pool;
}

std::unique_ptr<Connection> ConnectionPool::connect() const {
  auto connection = std::make_unique<Connection>(Connection::open(file_));
  sqlite3_busy_timeout(connection->get(), kBusyTimeoutMs);
  connection->run_script("PRAGMA foreign_keys = ON");
  connection->run_script("PRAGMA wal_autocheckpoint = " + std::to_string(kAutoCheckpointPages));
  // In WAL mode NORMAL keeps the file consistent through crashes and power
  // loss while sparing an fsync per commit; the page writes one statement at
  // a time, so FULL would make every keystroke wait for the disk.
  if (journal_mode(*connection) == "wal") connection->run_script("PRAGMA synchronous = NORMAL");
  // Last: from here on the page's SQL can read these settings, not change them.
  confine_to_own_database(*connection);
  return connection;
}

std::string ConnectionPool::journal_mode(Connection& connection) {
  std::string_view sql = "PRAGMA journal_mode";
  auto statement = connection.prepare_next(sql);
  if (!statement || !statement->step()) return {};
  const unsigned char* text = sqlite3_column_text(statement->get(), 0);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

ConnectionPool::Lease ConnectionPool::acquire() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return closed_ || !idle_.empty() || open_ < max_size_; });
  if (closed_) throw SqlError("database " + key_ + " is closed");
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(shared_from_this(), std::move(connection));
  }
  ++open_;  // reserve the slot; open outside the lock
  lock.unlock();
  try {
    return Lease(shared_from_this(), connect());
  } catch (...) {
    lock.lock();
    --open_;
    available_.notify_one();
    throw;
  }
}

void ConnectionPool::give_back(std::unique_ptr<Connection> connection) {
  std::unique_lock lock(mutex_);
  if (closed_ || connection->in_transaction()) {
    // A connection left inside a transaction would hold its locks for whoever
    // takes it next; close it instead.
    --open_;
    lock.unlock();
    connection.reset();
  } else {
    idle_.push_back(std::move(connection));
    lock.unlock();
  }
  available_.notify_one();
}

ConnectionPool::Lease::~Lease() {
  if (pool_ && connection_) pool_->give_back(std::move(connection_));
}

void ConnectionPool::note_write() {
  std::lock_guard lock(mutex_);
  if (checkpointer_) checkpointer_->note_write();
}

std::size_t ConnectionPool::checkpoints() const {
  std::lock_guard lock(mutex_);
  return checkpointer_ ? checkpointer_->checkpoints() : 0;
}

void ConnectionPool::close() {
  std::vector<std::unique_ptr<Connection>> closing;
  std::unique_ptr<WalCheckpointer> checkpointer;
  {
    std::lock_guard lock(mutex_);
    checkpointer.swap(checkpointer_);
  }
  // Its thread and connection end first, so that the last pooled connection
  // to close is the one that folds the log back and removes it.
  checkpointer.reset();
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    open_ -= idle_.size();
    closing.swap(idle_);
  }
  available_.notify_all();
  closing.clear();
}

std::size_t ConnectionPool::open_connections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace brenvale::sql
