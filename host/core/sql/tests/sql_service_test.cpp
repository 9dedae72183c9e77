#include "core/sql/sql_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "core/sql/connection_pool.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

using sql_test::failure_of;
using sql_test::kUrl;

class Service : public ::testing::Test {
 protected:
  Service() : service_(dir_.path(), {{kUrl, application_migrations()}}) { service_.load(kUrl); }

  Json select(const std::string& sql, const Json& values = Json::array()) {
    return service_.select(kUrl, sql, values);
  }

  sql_test::TempDir dir_;
  SqlService service_;
};

TEST_F(Service, BindsValuesByType) {
  struct Case {
    Json value;
    Json stored;
    const char* type;
  } cases[] = {
      {nullptr, nullptr, "null"},
      {"Zoë 😀", "Zoë 😀", "text"},
      {"", "", "text"},
      {3, 3.0, "real"},
      {-0.25, -0.25, "real"},
      {true, "true", "text"},
      {false, "false", "text"},
      {Json::array({1, "a", nullptr}), R"([1,"a",null])", "text"},
      {Json{{"b", 1}, {"a", Json::array()}}, R"({"b":1,"a":[]})", "text"},
  };
  for (const auto& c : cases) {
    const auto rows = select("SELECT $1 AS v, typeof($1) AS t", Json::array({c.value}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["v"], c.stored) << c.value.dump();
    EXPECT_EQ(rows[0]["t"], c.type) << c.value.dump();
  }
}

TEST_F(Service, WholeNumbersBoundAsRealBehaveAsIntegers) {
  const auto inserted = service_.execute(
      kUrl, "INSERT INTO planners (name, start_date, sprint_length_days) VALUES ($1, $2, $3)",
      Json::array({"Plan", "2025-01-06", 10}));
  const auto rows = select(
      "SELECT id, sprint_length_days, typeof(sprint_length_days) AS t "
      "FROM planners WHERE id = $1",
      Json::array({inserted.last_insert_id}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]["id"].is_number_integer());
  EXPECT_EQ(rows[0]["id"], inserted.last_insert_id);
  EXPECT_TRUE(rows[0]["sprint_length_days"].is_number_integer());
  EXPECT_EQ(rows[0]["sprint_length_days"], 10);
  EXPECT_EQ(rows[0]["t"], "integer");
}

TEST_F(Service, NumberedParametersTakeTheirPositionWhereverAndHoweverOftenTheyStand) {
  EXPECT_EQ(select("SELECT $2 AS second, $1 AS first, $2 AS again", Json::array({"a", "b"})),
            Json::parse(R"([{"second": "b", "first": "a", "again": "b"}])"));

  // An upsert that uses $4 among its values and in its update clause.
  service_.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ('P', 'x')",
                   Json::array());
  service_.execute(kUrl, "INSERT INTO departments (planner_id, name) VALUES (1, 'D')",
                   Json::array());
  service_.execute(kUrl, "INSERT INTO teams (department_id, name) VALUES (1, 'T')", Json::array());
  service_.execute(kUrl, "INSERT INTO team_members (team_id, name) VALUES (1, 'M')", Json::array());
  service_.execute(kUrl,
                   "INSERT INTO periods (planner_id, name, start_date, end_date) "
                   "VALUES (1, 'S', 'a', 'b')",
                   Json::array());
  const std::string upsert =
      "INSERT INTO allocations (member_id, period_id, category_id, percentage) "
      "VALUES ($1, $2, $3, $4) ON CONFLICT(member_id, period_id, category_id) "
      "DO UPDATE SET percentage = $4";
  service_.execute(kUrl, upsert, Json::array({1, 1, 1, 30}));
  service_.execute(kUrl, upsert, Json::array({1, 1, 1, 45.5}));
  EXPECT_EQ(select("SELECT id, percentage FROM allocations"),
            Json::parse(R"([{"id": 1, "percentage": 45.5}])"));

  service_.execute(kUrl, "UPDATE periods SET name = $2, note = $3 WHERE id = $1",
                   Json::array({1, "Renamed", "n"}));
  EXPECT_EQ(select("SELECT name, note FROM periods"),
            Json::parse(R"([{"name": "Renamed", "note": "n"}])"));
}

TEST_F(Service, DecodesByStorageClass) {
  const auto rows = select(
      "SELECT NULL AS n, 9007199254740993 AS i, -7 AS neg, 1.5 AS r, 'txt' AS t, "
      "x'00ff10' AS b, x'' AS empty_blob, CAST(2 AS NUMERIC) AS num");
  EXPECT_EQ(rows, Json::parse(R"([{"n": null, "i": 9007199254740993, "neg": -7, "r": 1.5,
      "t": "txt", "b": [0, 255, 16], "empty_blob": [], "num": 2}])"));
  EXPECT_TRUE(rows[0]["i"].is_number_integer());
  EXPECT_TRUE(rows[0]["r"].is_number_float());
}

TEST_F(Service, RowsKeepColumnOrderAndALaterDuplicateNameWins) {
  const auto rows = select("SELECT 1 AS z, 2 AS a, 3 AS z");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].dump(), R"({"z":3,"a":2})");

  // The usual case: a join of two tables that both have `id`.
  service_.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ('P', 'x')",
                   Json::array());
  service_.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ('Q', 'x')",
                   Json::array());
  service_.execute(kUrl, "INSERT INTO departments (planner_id, name) VALUES (2, 'D')",
                   Json::array());
  const auto joined =
      select("SELECT p.id, p.name, d.id FROM planners p JOIN departments d ON d.planner_id = p.id");
  EXPECT_EQ(joined, Json::parse(R"([{"id": 1, "name": "Q"}])"));
}

TEST_F(Service, ExecuteAnswersRowsAffectedAndLastInsertId) {
  auto run = [&](const std::string& sql) { return service_.execute(kUrl, sql, Json::array()); };
  auto first = run("INSERT INTO app_settings (key, value) VALUES ('a', '1')");
  EXPECT_EQ(first.rows_affected, 1);
  auto updated = run("UPDATE allocation_categories SET color = '#000000' WHERE sort_order < 3");
  EXPECT_EQ(updated.rows_affected, 3);
  EXPECT_EQ(run("DELETE FROM planners WHERE id = 42").rows_affected, 0);

  const auto planner = run("INSERT INTO planners (name, start_date) VALUES ('P', 'x')");
  EXPECT_EQ(planner.rows_affected, 1);
  EXPECT_EQ(planner.last_insert_id, 1);

  // Several statements in one call run on one connection; DDL and queries count nothing.
  const auto script =
      run("INSERT INTO planners (name, start_date) VALUES ('A', 'x'), ('B', 'x');"
          "CREATE TABLE IF NOT EXISTS scratch (x);"
          "SELECT * FROM planners;"
          "INSERT INTO planners (name, start_date) VALUES ('C', 'x');");
  EXPECT_EQ(script.rows_affected, 3);
  EXPECT_EQ(script.last_insert_id, 4);
}

TEST_F(Service, StatementFailuresComeBackAsText) {
  struct Case {
    const char* sql;
    Json values;
    const char* expected;
  } cases[] = {
      {"SELEC 1", Json::array(),
       "error returned from database: (code: 1) near \"SELEC\": syntax error"},
      {"SELECT * FROM nowhere", Json::array(),
       "error returned from database: (code: 1) no such table: nowhere"},
      {"SELECT $2", Json::array({1}), "parameter $2 has no value: 1 given"},
      {"SELECT :name", Json::array({1}),
       "unsupported parameter :name: parameters are numbered $1 to $n"},
      {"SELECT $0", Json::array({1}), "unsupported parameter $0: parameters are numbered $1 to $n"},
      {"SELECT CAST(x'ff' AS TEXT) AS bad", Json::array(),
       "column bad holds text that is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_of([&] { select(c.sql, c.values); }), c.expected) << c.sql;
  }
  EXPECT_EQ(failure_of([&] { service_.execute(kUrl, "SELECT 1", Json::object()); }),
            "invalid args `values`: expected a list");
  EXPECT_EQ(failure_of([&] { service_.execute("sqlite:other.db", "SELECT 1", Json::array()); }),
            "database sqlite:other.db not loaded");
  EXPECT_EQ(failure_of([&] { service_.select("x", "SELECT 1", Json::array()); }),
            "database x not loaded");
  // The pool survives failures.
  EXPECT_EQ(select("SELECT 1 AS one"), Json::parse(R"([{"one": 1}])"));
}

// A batch of statements sent as one call with its own transaction: a failure
// part-way stores nothing and hands the connection back usable, in autocommit
// mode; the temporary table that only that connection has shows it is the
// same connection, kept rather than closed.
TEST_F(Service, AFailingBatchIsRolledBackAndItsConnectionKept) {
  service_.execute(kUrl, "CREATE TEMP TABLE marker (x)", Json::array());
  service_.execute(kUrl,
                   "CREATE TRIGGER refuse_third AFTER INSERT ON planners WHEN NEW.name = 'C' "
                   "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END",
                   Json::array());
  const std::string batch =
      "BEGIN IMMEDIATE;"
      "INSERT INTO temp.marker VALUES (1);"
      "INSERT INTO planners (name, start_date) VALUES ('A', 'x'), ('B', 'x');"
      "INSERT INTO planners (name, start_date) VALUES ($1, 'x');"
      "COMMIT;";
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"execute", [&] { service_.execute(kUrl, batch, Json::array({"C"})); }},
      {"select", [&] { service_.select(kUrl, batch, Json::array({"C"})); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_of(c.call), "error returned from database: (code: 1811) refused by trigger")
        << c.name;
    EXPECT_EQ(select("SELECT count(*) AS n FROM planners"), Json::parse(R"([{"n": 0}])")) << c.name;
    EXPECT_EQ(select("SELECT count(*) AS n FROM temp.marker"), Json::parse(R"([{"n": 0}])"))
        << c.name << ": same connection, rolled back";
  }

  // Outside any transaction: the next batch on it commits, and another
  // connection can write at once instead of waiting for a held lock.
  service_.execute(kUrl, batch, Json::array({"D"}));
  EXPECT_EQ(select("SELECT count(*) AS n FROM temp.marker"), Json::parse(R"([{"n": 1}])"));
  auto other = sql_test::raw_select(dir_.path() / "brenvale.db",
                                    "PRAGMA busy_timeout = 0;"
                                    "INSERT INTO planners (name, start_date) VALUES ('E', 'x');"
                                    "SELECT count(*) AS n FROM planners");
  EXPECT_EQ(other.back(), Json::parse(R"({"n": 4})"));
}

TEST_F(Service, ATransactionLeftOpenIsRolledBackAndAnsweredAsAnError) {
  const std::string open =
      "BEGIN IMMEDIATE; INSERT INTO planners (name, start_date) VALUES ('A', 'x')";
  const std::string expected =
      "a transaction was left open and has been rolled back: end it with COMMIT in the same call";
  EXPECT_EQ(failure_of([&] { service_.execute(kUrl, open, Json::array()); }), expected);
  EXPECT_EQ(failure_of([&] { service_.select(kUrl, open, Json::array()); }), expected);
  EXPECT_EQ(select("SELECT count(*) AS n FROM planners"), Json::parse(R"([{"n": 0}])"));
  service_.execute(kUrl, "BEGIN; INSERT INTO planners (name, start_date) VALUES ('B', 'x'); COMMIT",
                   Json::array());
  EXPECT_EQ(select("SELECT name FROM planners"), Json::parse(R"([{"name": "B"}])"));
}

TEST(ServiceUrls, NamesThatCouldLeaveTheConfigDirAreRefused) {
  sql_test::TempDir dir;
  const auto config = dir.path() / "config";
  SqlService service(config);
  const std::vector<std::string> refused = {
      "sqlite:",       "sqlite:/etc/passwd", "sqlite:../brenvale.db",           "sqlite:..",
      "sqlite:a/b.db", "sqlite:a\\b.db",     std::string("sqlite:a\0b.db", 13), "sqlite:x..y.db"};
  for (const auto& url : refused) {
    std::string shown = url;
    if (const auto nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
    EXPECT_EQ(failure_of([&] { service.load(url); }),
              "refused connection string \"" + shown +
                  "\": the database must be a plain file name inside the app config dir");
  }
  EXPECT_EQ(failure_of([&] { service.load("postgres://host/db"); }),
            "unsupported connection string \"postgres://host/db\": expected \"sqlite:\" followed "
            "by a file name");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0)
      << "nothing was created";

  EXPECT_EQ(service.load("sqlite:other.db"), "sqlite:other.db");
  EXPECT_TRUE(std::filesystem::exists(config / "other.db"));
}

TEST(ServiceUrls, TheConfigDirsOtherFilesAreNoDatabases) {
  sql_test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "backups" / "2025-01-31-14-05-09");
  std::ofstream(dir.path() / ".window-state.json") << "{}";
  SqlService service(dir.path());
  for (const std::string name : {"backups", ".window-state.json", "brenvale.db-wal",
                                 "brenvale.db-shm", "brenvale.db-journal", "other.db-wal"}) {
    EXPECT_EQ(failure_of([&] { service.load("sqlite:" + name); }),
              "refused connection string \"sqlite:" + name + "\": \"" + name +
                  "\" is a file the application keeps for itself");
  }
  EXPECT_EQ(sql_test::read_bytes(dir.path() / ".window-state.json"), "{}");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "backups"));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"backups", ".window-state.json"}));
}

// The page's SQL runs on every pooled connection, so each refuses to reach
// other files; the refusal says why, and the file system is left alone.
TEST_F(Service, SqlCannotAttachDetachExportOrLoadExtensions) {
  const auto outside = dir_.path() / "outside";
  std::filesystem::create_directories(outside);
  const std::string attach = "ATTACH DATABASE '" + (outside / "a.db").string() + "' AS other";
  const std::string vacuum_into = "VACUUM INTO '" + (outside / "copy.db").string() + "'";
  const std::string reach =
      "error returned from database: (code: 23) not authorized: SQL may not reach outside the "
      "application's database (ATTACH, DETACH and VACUUM INTO are refused)";
  const std::string extension =
      "error returned from database: (code: 1) not authorized: SQLite extensions cannot be "
      "loaded";
  const struct {
    std::string sql;
    std::string error;
  } cases[] = {
      {attach, reach},
      {"ATTACH ':memory:' AS scratch", reach},
      {"SELECT 1; " + attach, reach},
      {"DETACH DATABASE temp", reach},
      {vacuum_into, reach},
      {"SELECT load_extension('libsqlite3_mod_fake')", extension},
      {"SELECT load_extension('/usr/lib/x86_64-linux-gnu/libm.so.6', 'sin')", extension},
  };
  std::vector<std::thread> callers;
  std::vector<std::string> executed(std::size(cases) * SqlService::kPoolSize);
  std::vector<std::string> selected(executed.size());
  for (std::size_t round = 0; round < SqlService::kPoolSize; ++round) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      callers.emplace_back([&, round, i] {
        const std::size_t at = round * std::size(cases) + i;
        executed[at] = failure_of([&] { service_.execute(kUrl, cases[i].sql, Json::array()); });
        selected[at] = failure_of([&] { service_.select(kUrl, cases[i].sql, Json::array()); });
      });
    }
  }
  for (auto& t : callers) t.join();
  for (std::size_t at = 0; at < executed.size(); ++at) {
    const auto& c = cases[at % std::size(cases)];
    EXPECT_EQ(executed[at], c.error) << c.sql;
    EXPECT_EQ(selected[at], c.error) << c.sql;
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "no file was written outside";
  EXPECT_EQ(select("SELECT name FROM pragma_database_list ORDER BY seq"),
            Json::parse(R"([{"name": "main"}])"));

  // What the application's own SQL needs still runs, VACUUM included.
  service_.execute(kUrl, "INSERT INTO app_settings (key, value) VALUES ('k', 'v'); VACUUM",
                   Json::array());
  EXPECT_EQ(select("SELECT value FROM app_settings WHERE key = 'k'"),
            Json::parse(R"([{"value": "v"}])"));
  // A later, unrelated failure is reported as SQLite says it.
  EXPECT_EQ(failure_of([&] { select("SELECT * FROM missing_table"); }),
            "error returned from database: (code: 1) no such table: missing_table");
}

TEST_F(Service, EveryPooledConnectionEnforcesForeignKeysAndWaitsWhenBusy) {
  auto pool = sql::ConnectionPool::open(dir_.path() / "brenvale.db", SqlService::kPoolSize, kUrl);
  std::vector<sql::ConnectionPool::Lease> leases;
  for (std::size_t i = 0; i < SqlService::kPoolSize; ++i) leases.push_back(pool->acquire());
  for (auto& lease : leases) {
    std::string_view sql =
        "SELECT (SELECT foreign_keys FROM pragma_foreign_keys), "
        "(SELECT timeout FROM pragma_busy_timeout)";
    auto statement = lease->prepare_next(sql);
    ASSERT_TRUE(statement && statement->step());
    EXPECT_EQ(sqlite3_column_int(statement->get(), 0), 1);
    EXPECT_EQ(sqlite3_column_int(statement->get(), 1), sql::ConnectionPool::kBusyTimeoutMs);
  }
  EXPECT_EQ(pool->open_connections(), SqlService::kPoolSize);
  leases.clear();
  EXPECT_EQ(pool->open_connections(), SqlService::kPoolSize) << "kept for reuse";
  pool->close();
  EXPECT_EQ(pool->open_connections(), 0u);
  EXPECT_EQ(failure_of([&] { pool->acquire(); }), "database sqlite:brenvale.db is closed");
}

// WAL files sync at checkpoints, not at every commit; other journal modes keep
// SQLite's full default.
TEST_F(Service, WalConnectionsSyncNormally) {
  std::vector<std::thread> readers;
  std::vector<Json> answers(SqlService::kPoolSize);
  for (std::size_t i = 0; i < SqlService::kPoolSize; ++i) {
    readers.emplace_back(
        [&, i] { answers[i] = service_.select(kUrl, "PRAGMA synchronous", Json::array()); });
  }
  for (auto& t : readers) t.join();
  for (const auto& rows : answers) EXPECT_EQ(rows[0]["synchronous"], 1);

  auto pool = sql::ConnectionPool::open(dir_.path() / "rollback.db", 1, "sqlite:rollback.db");
  auto lease = pool->acquire();
  std::string_view sql = "PRAGMA synchronous";
  auto statement = lease->prepare_next(sql);
  ASSERT_TRUE(statement && statement->step());
  EXPECT_EQ(sqlite3_column_int(statement->get(), 0), 2);
}

// Several workers at once: every statement runs with foreign keys on, and
// writers queue behind each other instead of failing with "database is locked".
TEST_F(Service, ConcurrentUseKeepsForeignKeysAndCascades) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 8;
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        for (int round = 0; round < kRounds; ++round) {
          const auto planner =
              service_.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ($1, 'x')",
                               Json::array({"P" + std::to_string(t)}));
          service_.execute(kUrl,
                           "INSERT INTO departments (planner_id, name) VALUES ($1, 'A'), ($1, 'B')",
                           Json::array({planner.last_insert_id}));
          const auto orphan = failure_of([&] {
            service_.execute(kUrl, "INSERT INTO departments (planner_id, name) VALUES (-1, 'X')",
                             Json::array());
          });
          if (orphan != "error returned from database: (code: 787) FOREIGN KEY constraint failed") {
            throw std::runtime_error("orphan insert: " + orphan);
          }
          service_.execute(kUrl, "DELETE FROM planners WHERE id = $1",
                           Json::array({planner.last_insert_id}));
          const auto left =
              service_.select(kUrl, "SELECT count(*) AS n FROM departments WHERE planner_id = $1",
                              Json::array({planner.last_insert_id}));
          if (left[0]["n"] != 0) throw std::runtime_error("cascade did not run");
        }
      } catch (const std::exception& e) {
        failures[t] = e.what();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& failure : failures) EXPECT_EQ(failure, "");
  EXPECT_EQ(select("SELECT count(*) AS n FROM departments"), Json::parse(R"([{"n": 0}])"));
  EXPECT_EQ(select("SELECT max(id) AS n FROM planners"), Json::parse(R"([{"n": null}])"));
  EXPECT_EQ(select("SELECT seq FROM sqlite_sequence WHERE name = 'planners'"),
            Json::parse("[{\"seq\": " + std::to_string(kThreads * kRounds) + "}]"));
}

TEST_F(Service, CloseAndCloseAllReleaseTheFile) {
  service_.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ('P', 'x')",
                   Json::array());
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "brenvale.db-wal"));
  service_.close(kUrl);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "brenvale.db-wal"))
      << "last connection closed";
  EXPECT_EQ(failure_of([&] { select("SELECT 1"); }), "database sqlite:brenvale.db not loaded");
  EXPECT_EQ(failure_of([&] { service_.close(kUrl); }), "database sqlite:brenvale.db not loaded");

  EXPECT_EQ(service_.load(kUrl), kUrl);  // opens again, checks pass
  EXPECT_EQ(select("SELECT name FROM planners"), Json::parse(R"([{"name": "P"}])"));
  service_.load("sqlite:other.db");
  service_.close_all();
  EXPECT_EQ(failure_of([&] { select("SELECT 1"); }), "database sqlite:brenvale.db not loaded");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "brenvale.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "other.db-wal"));
}

}  // namespace
}  // namespace brenvale
