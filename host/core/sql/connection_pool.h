// A small pool of connections to one database file. Every connection enforces
// foreign keys and waits for a busy database instead of failing at once, so
// that pooled writers queue up behind each other.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/sql/sqlite.h"
#include "core/sql/wal_checkpointer.h"

namespace brenvale::sql {

class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
 public:
  static constexpr int kBusyTimeoutMs = 5000;
  // SQLite folds the log back itself only past this many pages (about 40 MB),
  // as a backstop: the checkpointer normally does it while the page is idle.
  static constexpr int kAutoCheckpointPages = 10000;

  // Opens the first connection at once, so that a file that cannot be opened
  // fails here. `key` names the pool in errors.
  static std::shared_ptr<ConnectionPool> open(
      std::filesystem::path file, std::size_t max_size, std::string key,
      WalCheckpointer::Timing checkpoints = WalCheckpointer::Timing{});

  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // Exclusive use of one connection; it goes back to the pool when the lease ends.
  class Lease {
   public:
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }

   private:
    friend class ConnectionPool;
    Lease(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> connection)
        : pool_(std::move(pool)), connection_(std::move(connection)) {}
    std::shared_ptr<ConnectionPool> pool_;
    std::unique_ptr<Connection> connection_;
  };

  // Waits while every connection is in use. Throws SqlError once closed.
  Lease acquire();

  // After a call that may have written: the log is folded back once writes pause.
  void note_write();
  std::size_t checkpoints() const;

  // Stops the checkpoints, closes the idle connections now and the leased
  // ones when they come back (the last to close folds the log back).
  void close();

  std::size_t open_connections() const;

 private:
  ConnectionPool(std::filesystem::path file, std::size_t max_size, std::string key,
                 WalCheckpointer::Timing checkpoints);
  std::unique_ptr<Connection> connect() const;
  static std::string journal_mode(Connection& connection);
  void give_back(std::unique_ptr<Connection> connection);

  const std::filesystem::path file_;
  const std::size_t max_size_;
  const std::string key_;
  mutable std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t open_ = 0;  // idle + leased + being opened
  bool closed_ = false;
  std::unique_ptr<WalCheckpointer> checkpointer_;  // guarded by mutex_
};

}  // namespace brenvale::sql
