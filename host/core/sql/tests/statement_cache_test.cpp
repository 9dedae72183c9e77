// Statements kept prepared per connection: reused for the same text, never
// ahead of the statements before them, current with the schema, and left
// with no read lock and no bound values after their run.
#include "core/sql/statement_cache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sql_test_support.h"

namespace brenvale::sql {
namespace {

using sql_test::failure_of;

class KeptStatements : public ::testing::Test {
 protected:
  KeptStatements() : connection_(Connection::open(dir_.path() / "kept.db")) {
    connection_.run_script("PRAGMA journal_mode = WAL; CREATE TABLE t (a)");
  }

  // The statements that ran, by their handle.
  std::vector<sqlite3_stmt*> run(Connection& connection, const std::string& sql,
                                 const Json& values = Json::array()) {
    std::vector<sqlite3_stmt*> ran;
    connection.each_statement(sql, [&](Statement& statement) {
      bind_values(statement, values);
      while (statement.step()) {
      }
      ran.push_back(statement.get());
    });
    return ran;
  }

  Json rows(Connection& connection, const std::string& sql) {
    Json out = Json::array();
    connection.each_statement(sql, [&](Statement& statement) {
      while (statement.step()) out.push_back(decode_row(statement));
    });
    return out;
  }

  // Statements of the connection that are still running (holding a read lock).
  static int running(Connection& connection) {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection.get(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(connection.get(), s)) {
      count += sqlite3_stmt_busy(s) != 0;
    }
    return count;
  }

  sql_test::TempDir dir_;
  Connection connection_;
};

TEST_F(KeptStatements, ASingleStatementIsPreparedOnceAndATextOfSeveralEachTime) {
  const auto first = run(connection_, "INSERT INTO t (a) VALUES ($1)", Json::array({1}));
  EXPECT_EQ(run(connection_, "INSERT INTO t (a) VALUES ($1)", Json::array({2})), first);
  // Trailing blanks and comments leave a text single.
  const auto commented = run(connection_, "SELECT a FROM t; -- all\n");
  EXPECT_EQ(run(connection_, "SELECT a FROM t; -- all\n"), commented);

  const std::string several = "INSERT INTO t (a) VALUES (3); INSERT INTO t (a) VALUES (4)";
  const auto once = run(connection_, several);
  ASSERT_EQ(once.size(), 2u);
  const auto again = run(connection_, several);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(rows(connection_, "SELECT count(*) AS n FROM t")[0]["n"], 6);
  EXPECT_EQ(running(connection_), 0);
}

TEST_F(KeptStatements, EachStatementOfATextIsPreparedAfterTheOnesBeforeItRan) {
  // The second statement names a table that only the first one creates.
  const std::string text =
      "CREATE TABLE IF NOT EXISTS made (x); INSERT INTO made (x) VALUES (1); SELECT 1";
  run(connection_, text);
  run(connection_, text);
  EXPECT_EQ(rows(connection_, "SELECT count(*) AS n FROM made")[0]["n"], 2);

  // One batch, as bulk writes send it, again and again; a failing one stores nothing.
  const std::string batch =
      "BEGIN IMMEDIATE; INSERT INTO t (a) SELECT value FROM json_each($1); COMMIT;";
  run(connection_, batch, Json::array({"[1,2,3]"}));
  run(connection_, batch, Json::array({"[4,5]"}));
  EXPECT_EQ(rows(connection_, "SELECT count(*) AS n FROM t")[0]["n"], 5);
  connection_.run_script("CREATE TABLE strict_t (a NOT NULL)");
  const std::string failing =
      "BEGIN IMMEDIATE; INSERT INTO strict_t (a) SELECT value FROM json_each($1); COMMIT;";
  EXPECT_NE(failure_of([&] { run(connection_, failing, Json::array({"[1,null]"})); }), "");
  connection_.run_script("ROLLBACK");
  run(connection_, failing, Json::array({"[7]"}));
  EXPECT_EQ(rows(connection_, "SELECT a FROM strict_t"), Json::parse(R"([{"a": 7}])"));
}

TEST_F(KeptStatements, AKeptStatementFollowsSchemaChangesMadeOnAnyConnection) {
  run(connection_, "INSERT INTO t (a) VALUES (1)");
  const std::string all = "SELECT * FROM t";
  EXPECT_EQ(rows(connection_, all), Json::parse(R"([{"a": 1}])"));

  auto other = Connection::open(dir_.path() / "kept.db");
  other.run_script("ALTER TABLE t ADD COLUMN b DEFAULT 'x'");
  EXPECT_EQ(rows(connection_, all), Json::parse(R"([{"a": 1, "b": "x"}])"));

  other.run_script("DROP TABLE t");
  EXPECT_EQ(failure_of([&] { rows(connection_, all); }),
            "error returned from database: (code: 1) no such table: t");
  other.run_script("CREATE TABLE t (c); INSERT INTO t VALUES (9)");
  EXPECT_EQ(rows(connection_, all), Json::parse(R"([{"c": 9}])"));
}

TEST_F(KeptStatements, ARunThatFailsHalfwayLeavesNoStatementRunning) {
  connection_.run_script("INSERT INTO t (a) VALUES ('fine'), (CAST(x'ff' AS TEXT))");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(failure_of([&] { rows(connection_, "SELECT a FROM t"); }),
              "column a holds text that is not valid UTF-8");
    EXPECT_EQ(running(connection_), 0);
  }
  // A reader left running would keep the write-ahead log from being reset.
  auto other = Connection::open(dir_.path() / "kept.db");
  EXPECT_EQ(rows(other, "PRAGMA wal_checkpoint(TRUNCATE)")[0]["busy"], 0);
}

TEST_F(KeptStatements, BoundValuesAreReleasedAfterTheRun) {
  const std::string text = "SELECT length($1) AS n";
  connection_.each_statement(text, [&](Statement& statement) {
    bind_values(statement, Json::array({std::string(100000, 'x')}));
    while (statement.step()) {
    }
  });
  int seen = 0;
  connection_.each_statement(text, [&](Statement& statement) {
    EXPECT_EQ(sqlite3_sql(statement.get()), text);
    char* expanded = sqlite3_expanded_sql(statement.get());
    EXPECT_STREQ(expanded, "SELECT length(NULL) AS n");
    sqlite3_free(expanded);
    ++seen;
  });
  EXPECT_EQ(seen, 1);
}

TEST(StatementCache, KeepsTheMostRecentlyUsedUpToItsCapacityAndNoLongTexts) {
  sql_test::TempDir dir;
  auto connection = Connection::open(dir.path() / "cache.db");
  auto prepared = [&](const std::string& text) {
    std::string_view rest = text;
    return std::move(*connection.prepare_next(rest));
  };
  auto text = [](std::size_t i) { return "SELECT " + std::to_string(i); };

  StatementCache cache;
  for (std::size_t i = 0; i < StatementCache::kCapacity; ++i)
    cache.keep(text(i), prepared(text(i)));
  ASSERT_NE(cache.find(text(0)), nullptr);  // now the most recently used
  cache.keep(text(1000), prepared(text(1000)));
  EXPECT_EQ(cache.size(), StatementCache::kCapacity);
  EXPECT_NE(cache.find(text(0)), nullptr);
  EXPECT_EQ(cache.find(text(1)), nullptr);  // the least recently used went
  EXPECT_NE(cache.find(text(1000)), nullptr);

  const std::string long_text = "SELECT '" + std::string(StatementCache::kMaxTextSize, 'x') + "'";
  cache.keep(long_text, prepared(long_text));
  EXPECT_EQ(cache.find(long_text), nullptr);
}

}  // namespace
}  // namespace brenvale::sql
