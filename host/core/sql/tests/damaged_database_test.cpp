// A database damaged past its first page still opens and reads its schema;
// the load must find the damage instead, and the start-up backups must say
// which copy is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/sql/sql_service.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using sql_test::failure_of;
using sql_test::kUrl;
using sql_test::read_bytes;

constexpr const char* kDamaged =
    "brenvale.db is damaged: the database check found errors in it, so it was not opened";

// Overwrites one 4 KB page's worth of bytes from `offset` on.
void damage(const fs::path& file, std::streamoff offset = 12'288) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(offset);
  const std::string garbage(4096, '\xa5');
  out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// A migrated database with a planner in it, closed (its log folded back).
void make_database(const fs::path& dir) {
  SqlService service(dir, {{kUrl, application_migrations()}});
  service.load(kUrl);
  service.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ('Plan', '2025-01-06')",
                  Json::array());
}

TEST(DamagedDatabase, IsRefusedAtEveryLoadAndLeftAsItWas) {
  sql_test::TempDir dir;
  make_database(dir.path());
  const auto file = dir.path() / "brenvale.db";
  ASSERT_GT(fs::file_size(file), 16'384u);
  ASSERT_FALSE(fs::exists(dir.path() / "brenvale.db-wal"));
  damage(file);
  const std::string damaged = read_bytes(file);
  // Its schema still reads: only the check tells.
  EXPECT_FALSE(sql_test::raw_select(file, "SELECT name FROM sqlite_schema").empty());

  for (int start = 0; start < 3; ++start) {
    SqlService service(dir.path(), {{kUrl, application_migrations()}});
    EXPECT_EQ(failure_of([&] { service.load(kUrl); }), kDamaged) << start;
    EXPECT_EQ(failure_of([&] { service.select(kUrl, "SELECT 1", Json::array()); }),
              "database sqlite:brenvale.db not loaded");
  }
  EXPECT_EQ(read_bytes(file), damaged);

  // A whole file opens as before.
  sql_test::TempDir other;
  make_database(other.path());
  SqlService service(other.path(), {{kUrl, application_migrations()}});
  EXPECT_EQ(service.load(kUrl), kUrl);
  EXPECT_EQ(service.select(kUrl, "SELECT name FROM planners", Json::array()),
            Json::parse(R"([{"name": "Plan"}])"));
}

class Backups : public ::testing::Test {
 protected:
  Backups() {
    make_database(source_.path());
    fs::create_directories(backups_);
  }

  // A backup folder holding a copy of the whole database, or a damaged one.
  fs::path copy(const std::string& folder, bool damaged = false) {
    const auto target = backups_ / folder;
    fs::create_directories(target);
    fs::copy_file(source_.path() / "brenvale.db", target / "brenvale.db");
    if (damaged) damage(target / "brenvale.db");
    return target;
  }

  std::optional<std::string> newest_good() { return service_.newest_good_backup(kUrl); }

  sql_test::TempDir source_;
  sql_test::TempDir config_;
  fs::path backups_ = config_.path() / "backups";
  SqlService service_{config_.path()};
};

TEST_F(Backups, TheNewestGoodOneIsNamedPastNewerDamagedCopies) {
  EXPECT_EQ(newest_good(), std::nullopt) << "no backups at all";
  copy("2025-01-31-14-00-01");
  copy("2025-01-31-14-00-02");
  for (const char* folder : {"2025-01-31-14-00-03", "2025-01-31-14-00-04"}) copy(folder, true);
  fs::create_directories(backups_ / "2025-01-31-14-00-05");  // an empty folder
  fs::create_directories(backups_ / "2025-01-31-14-00-06");
  std::ofstream(backups_ / "2025-01-31-14-00-06" / "brenvale.db") << "not a database";
  std::ofstream(backups_ / "2099-a-file") << "not a folder";
  // A link is no backup the page made, whatever it leads to.
  fs::create_directory_symlink(backups_ / "2025-01-31-14-00-01", backups_ / "2099-a-link");
  const std::string damaged = read_bytes(backups_ / "2025-01-31-14-00-04" / "brenvale.db");

  EXPECT_EQ(newest_good(), "2025-01-31-14-00-02");
  EXPECT_EQ(read_bytes(backups_ / "2025-01-31-14-00-04" / "brenvale.db"), damaged);
  EXPECT_EQ(fs::exists(backups_ / "2025-01-31-14-00-02" / "brenvale.db-wal"), false)
      << "read without leaving anything behind";

  fs::remove_all(backups_ / "2025-01-31-14-00-02");
  fs::remove_all(backups_ / "2025-01-31-14-00-01");
  EXPECT_EQ(newest_good(), std::nullopt);
}

// Copies taken after the process was killed hold their latest rows in the log.
TEST_F(Backups, ACopyWithItsLogIsCheckedWithTheLogAndLeftUnchanged) {
  const auto live = source_.path() / "brenvale.db";
  auto writer = sql::Connection::open(live);
  writer.run_script(
      "PRAGMA wal_autocheckpoint = 0;"
      "INSERT INTO planners (name, start_date) VALUES ('Later', '2025-02-03')");
  const auto target = backups_ / "2025-01-31-14-00-01";
  fs::create_directories(target);
  // The log's index is left out: SQLite has to make one to read the log.
  for (const char* suffix : {"", "-wal"}) {
    fs::copy_file(live.string() + suffix, target / (std::string("brenvale.db") + suffix));
  }
  const std::string main = read_bytes(target / "brenvale.db");
  const std::string log = read_bytes(target / "brenvale.db-wal");
  ASSERT_FALSE(log.empty());

  EXPECT_EQ(newest_good(), "2025-01-31-14-00-01");
  EXPECT_EQ(read_bytes(target / "brenvale.db"), main);
  EXPECT_EQ(read_bytes(target / "brenvale.db-wal"), log);
  EXPECT_FALSE(fs::exists(target / "brenvale.db-shm"));
  EXPECT_EQ(sql_test::raw_select(target / "brenvale.db", "SELECT count(*) AS n FROM planners"),
            Json::parse(R"([{"n": 2}])"));
}

TEST_F(Backups, OnlyTheApplicationsDatabaseNamesAreLookedFor) {
  copy("2025-01-31-14-00-01");
  EXPECT_EQ(failure_of([&] { service_.newest_good_backup("sqlite:../brenvale.db"); }),
            "refused connection string \"sqlite:../brenvale.db\": the database must be a plain "
            "file name inside the app config dir");
  EXPECT_EQ(service_.newest_good_backup("sqlite:other.db"), std::nullopt);
  EXPECT_EQ(failure_of([] { SqlService(std::nullopt).newest_good_backup(kUrl); }),
            "No App config path was found!");
}

}  // namespace
}  // namespace brenvale
