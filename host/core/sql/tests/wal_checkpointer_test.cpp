#include "core/sql/wal_checkpointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/sql/connection_pool.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

using namespace std::chrono_literals;

// A WAL database with one table, written through a pool whose checkpoints
// wait `quiet` for a pause and at most `at_most`.
class Checkpoints : public ::testing::Test {
 protected:
  void open(sql::WalCheckpointer::Timing timing) {
    // Set up as the SQL service sets up a new file: in WAL mode before the
    // pool, whose connections no longer take a PRAGMA that sets, opens it.
    sql::Connection::open(file_).run_script("PRAGMA journal_mode = WAL");
    pool_ = sql::ConnectionPool::open(file_, 2, "sqlite:wal.db", timing);
    auto lease = pool_->acquire();
    lease->run_script("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
  }

  // One committed insert of a row of about 4 KiB (a page or more of the log), then the notice.
  void write(int id) {
    {
      auto lease = pool_->acquire();
      lease->run_script("INSERT INTO t (id, v) VALUES (" + std::to_string(id) +
                        ", printf('%.4000c', 'x'))");
    }
    pool_->note_write();
  }

  std::uintmax_t database_size() const { return std::filesystem::file_size(file_); }

  template <typename Pred>
  bool eventually(Pred pred, std::chrono::milliseconds bound = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
      if (pred()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return pred();
  }

  sql_test::TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "wal.db";
  std::shared_ptr<sql::ConnectionPool> pool_;
};

// The commits leave the rows in the log; once the writes pause the log is
// folded back into the file by the pool's own thread.
// The quiet time is far longer than a write, so that a stall of a loaded
// machine between two writes is not taken for their pause.
TEST_F(Checkpoints, TheLogIsFoldedBackOnceWritesPause) {
  open({.quiet = 1s, .at_most = 60s});
  const auto before = database_size();
  for (int id = 1; id <= 200; ++id) write(id);
  // Far below SQLite's own limit for folding back: the writes did not.
  EXPECT_EQ(database_size(), before);
  EXPECT_EQ(pool_->checkpoints(), 0u);
  ASSERT_TRUE(eventually([&] { return pool_->checkpoints() >= 1; }, 20s));
  EXPECT_GT(database_size(), before + 200 * 4000);
  EXPECT_EQ(sql_test::raw_select(file_, "SELECT count(*) AS n FROM t")[0]["n"], 200);
}

// Writes that never pause are folded back after `at_most` all the same: with a
// quiet time of a minute, any fold-back while they go on is the bound's.
TEST_F(Checkpoints, WritesWithoutPauseAreFoldedBackAfterTheBound) {
  open({.quiet = 60s, .at_most = 150ms});
  const auto start = std::chrono::steady_clock::now();
  int id = 0;
  while (pool_->checkpoints() == 0 && std::chrono::steady_clock::now() - start < 30s) {
    write(++id);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_GE(pool_->checkpoints(), 1u);
}

// Closing the pool stops the thread first; the last connection folds the log
// back and removes it, as without the checkpointer.
TEST_F(Checkpoints, ClosingThePoolRemovesTheLog) {
  open({.quiet = 10s, .at_most = 10s});
  for (int id = 1; id <= 20; ++id) write(id);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "wal.db-wal"));
  pool_->close();
  pool_.reset();
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "wal.db-wal"));
  EXPECT_EQ(sql_test::raw_select(file_, "SELECT count(*) AS n FROM t")[0]["n"], 20);
}

}  // namespace
}  // namespace brenvale
