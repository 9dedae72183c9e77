#include "core/sql/sql_commands.h"

#include <gtest/gtest.h>

#include "core/bridge/bridge.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

using sql_test::kUrl;

class SqlCommands : public ::testing::Test {
 protected:
  SqlCommands() {
    register_sql_commands(registry_,
                          std::make_shared<SqlService>(
                              dir_.path(), MigrationRegistry{{kUrl, application_migrations()}}));
  }

  CommandResult call(const std::string& name, const Json& args) {
    const Command* command = registry_.find(name);
    if (command == nullptr) return CommandResult::failure("no command " + name);
    return run_command(*command, args);
  }

  sql_test::TempDir dir_;
  CommandRegistry registry_;
};

TEST_F(SqlCommands, RegistersTheFourWorkerCommands) {
  EXPECT_EQ(registry_.names(), (std::vector<std::string>{"sql.close", "sql.execute", "sql.load",
                                                         "sql.newestGoodBackup", "sql.select"}));
  for (const auto& name : registry_.names()) {
    EXPECT_EQ(registry_.find(name)->execution, Execution::Worker) << name;
  }
}

TEST_F(SqlCommands, LoadExecuteSelectAndClose) {
  const auto loaded = call("sql.load", {{"url", kUrl}});
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.value, kUrl);
  const std::string key = loaded.value;

  const auto inserted = call("sql.execute", {{"key", key},
                                             {"sql",
                                              "INSERT INTO planners (name, view_type, start_date) "
                                              "VALUES ($1, $2, $3)"},
                                             {"values", {"Q1 plan", "weekly", "2025-01-06"}}});
  ASSERT_TRUE(inserted.ok) << inserted.error;
  EXPECT_EQ(inserted.value.dump(), R"({"rowsAffected":1,"lastInsertId":1})");

  const auto rows = call("sql.select", {{"key", key},
                                        {"sql",
                                         "SELECT id, name, view_type, auto_fill_default "
                                         "FROM planners WHERE id = $1"},
                                        {"values", {1}}});
  ASSERT_TRUE(rows.ok) << rows.error;
  EXPECT_EQ(rows.value.dump(),
            R"([{"id":1,"name":"Q1 plan","view_type":"weekly","auto_fill_default":1}])");

  // No values at all is the same as an empty list.
  const auto counted =
      call("sql.select", {{"key", key}, {"sql", "SELECT count(*) AS n FROM planners"}});
  ASSERT_TRUE(counted.ok) << counted.error;
  EXPECT_EQ(counted.value, Json::parse(R"([{"n": 1}])"));

  const auto refused = call("sql.execute", {{"key", key},
                                            {"sql",
                                             "INSERT INTO planners (name, view_type, "
                                             "start_date) VALUES ('X', 'daily', 'x')"},
                                            {"values", Json::array()}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error,
            "error returned from database: (code: 275) CHECK constraint failed: view_type IN "
            "('sprint', 'weekly', 'monthly')");

  ASSERT_TRUE(call("sql.close", {{"key", key}}).ok);
  EXPECT_EQ(
      call("sql.select", {{"key", key}, {"sql", "SELECT 1"}, {"values", Json::array()}}).error,
      "database sqlite:brenvale.db not loaded");
}

TEST_F(SqlCommands, BadArgumentsAndUnsafeUrlsAreClearErrors) {
  struct Case {
    const char* command;
    Json args;
    const char* expected;
  } cases[] = {
      {"sql.load", Json::object(), "invalid args `url`: expected a string"},
      {"sql.load",
       {{"url", "sqlite:../outside.db"}},
       "refused connection string \"sqlite:../outside.db\": the database must be a plain file "
       "name inside the app config dir"},
      {"sql.execute", {{"sql", "SELECT 1"}}, "invalid args `key`: expected a string"},
      {"sql.select", {{"key", kUrl}}, "invalid args `sql`: expected a string"},
      {"sql.select",
       {{"key", kUrl}, {"sql", "SELECT 1"}, {"values", "1"}},
       "invalid args `values`: expected a list"},
      {"sql.execute",
       {{"key", "sqlite:never.db"}, {"sql", "SELECT 1"}, {"values", Json::array()}},
       "database sqlite:never.db not loaded"},
      {"sql.close", {{"key", "sqlite:never.db"}}, "database sqlite:never.db not loaded"},
  };
  for (const auto& c : cases) {
    const auto result = call(c.command, c.args);
    EXPECT_FALSE(result.ok) << c.command << " " << c.args.dump();
    EXPECT_EQ(result.error, c.expected) << c.command << " " << c.args.dump();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "outside.db"));
}

}  // namespace
}  // namespace brenvale
