// What the page's SQL may do to the host: nothing beyond its own data. It
// cannot crash the process or read its memory, cannot change the settings
// of the pooled connection that later calls share, and cannot slip text past
// the statements that run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/sql/sql_service.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

using sql_test::failure_of;
using sql_test::kUrl;

// Every setting a PRAGMA could change on a connection, as one row.
constexpr const char* kSettings =
    "SELECT * FROM pragma_foreign_keys, pragma_query_only, pragma_busy_timeout, "
    "pragma_synchronous, pragma_journal_mode, pragma_recursive_triggers, "
    "pragma_defer_foreign_keys, pragma_cache_size, pragma_trusted_schema, pragma_temp_store, "
    "pragma_writable_schema, pragma_cell_size_check, pragma_automatic_index, "
    "pragma_ignore_check_constraints, pragma_reverse_unordered_selects, pragma_secure_delete, "
    "pragma_locking_mode, pragma_legacy_alter_table, pragma_max_page_count, "
    "pragma_user_version, pragma_application_id, pragma_soft_heap_limit, "
    "pragma_hard_heap_limit, pragma_threads, pragma_journal_size_limit, pragma_count_changes, "
    "pragma_full_column_names, pragma_short_column_names, pragma_cache_spill, "
    "pragma_auto_vacuum, pragma_encoding, pragma_page_size";

// Holds a migrated database in a temporary directory for one test. googletest builds a new fixture
// object for each TEST_F, so rows, temp tables and row counts start over and a test can assert
// exact counts. The tests send SQL through both `execute` and `select`, compare the error text
// that `failure_of` returns, and then query again to prove that nothing changed.
class PageSql : public ::testing::Test {
 protected:
  // Loading here applies the migrations before the test body runs, so the tests can name
  // application tables straight away.
  PageSql() : service_(dir_.path(), {{kUrl, application_migrations()}}) { service_.load(kUrl); }

  // Binds no values, so the SQL must not contain placeholders such as $1.
  Json select(const std::string& sql) { return service_.select(kUrl, sql, Json::array()); }

  // The pool hands the connection given back last to the next call, so calls
  // made one after the other on this thread run on one connection: what a
  // call changed on it, the next call sees.
  Json settings() { return select(kSettings); }

  // Declared before `service_`, whose initializer reads its path. Members are destroyed in reverse
  // order, so the service goes before the directory that holds its database.
  sql_test::TempDir dir_;
  SqlService service_;
};

TEST_F(PageSql, Fts3TokenizerCannotHandOutOrInstallFunctionPointers) {
  const std::string refused =
      "error returned from database: (code: 1) not authorized: fts3_tokenizer is refused (it "
      "hands out and installs the host's function pointers)";
  // The one-argument form asks for a tokenizer's pointer and the two-argument form installs one.
  // The upper-case call shows that the name is matched without regard to case, and the last text
  // hides the call behind a harmless statement, which a check of the first statement alone would
  // miss.
  for (const std::string sql : {
           "SELECT fts3_tokenizer('simple')",
           "SELECT fts3_tokenizer('evil', x'4141414141414141')",
           "SELECT hex(FTS3_TOKENIZER('porter'))",
           "SELECT 1; SELECT fts3_tokenizer('evil', randomblob(8))",
       }) {
    // `select` and `execute` are separate ways in, so the same refusal has to come from both.
    EXPECT_EQ(failure_of([&] { select(sql); }), refused) << sql;
    EXPECT_EQ(failure_of([&] { service_.execute(kUrl, sql, Json::array()); }), refused) << sql;
  }
  // The table that would call the planted pointer finds no such tokenizer,
  // and the process lives on to answer.
  EXPECT_EQ(failure_of([&] {
              service_.execute(kUrl, "CREATE VIRTUAL TABLE temp.t USING fts3(a, tokenize=evil)",
                               Json::array());
            }),
            "error returned from database: (code: 1) unknown tokenizer: evil");
  // Full-text tables with the built-in tokenizers still work.
  service_.execute(kUrl,
                   "CREATE VIRTUAL TABLE temp.notes USING fts4(body, tokenize=porter);"
                   "INSERT INTO temp.notes VALUES ('planning sprints')",
                   Json::array());
  // The row holds "sprints" and the query asks for "sprint": they match because the porter
  // tokenizer stems both to one form. The temp table is visible here only because this call runs
  // on the connection that created it.
  EXPECT_EQ(select("SELECT body FROM temp.notes WHERE body MATCH 'sprint'"),
            Json::parse(R"([{"body": "planning sprints"}])"));
}

TEST_F(PageSql, PragmasThatChangeAConnectionOrReachFilesAreRefused) {
  const auto outside = dir_.path() / "outside";
  std::filesystem::create_directories(outside);
  // Taken before the first case, so that later comparisons are against the untouched connection.
  const auto before = settings();
  const auto setting = [](const std::string& name) {
    return "error returned from database: (code: 23) not authorized: PRAGMA " + name +
           " may only be read: SQL may not change a connection's settings";
  };
  const auto acting = [](const std::string& name) {
    return "error returned from database: (code: 23) not authorized: PRAGMA " + name +
           " is refused: it works on the database file or the host, not on the page's data";
  };
  const struct {
    std::string sql;
    std::string error;
  } cases[] = {
      {"PRAGMA foreign_keys = OFF", setting("foreign_keys")},
      {"pragma Foreign_Keys(0)", setting("foreign_keys")},
      {"PRAGMA main.foreign_keys = false", setting("foreign_keys")},
      {"SELECT 1; PRAGMA foreign_keys = OFF", setting("foreign_keys")},
      {"PRAGMA query_only = ON", setting("query_only")},
      {"PRAGMA busy_timeout = 0", setting("busy_timeout")},
      {"PRAGMA journal_mode = DELETE", setting("journal_mode")},
      {"PRAGMA journal_mode = OFF", setting("journal_mode")},
      {"PRAGMA synchronous = OFF", setting("synchronous")},
      {"PRAGMA writable_schema = ON", setting("writable_schema")},
      {"PRAGMA trusted_schema = 1", setting("trusted_schema")},
      {"PRAGMA defer_foreign_keys = ON", setting("defer_foreign_keys")},
      {"PRAGMA recursive_triggers = 1", setting("recursive_triggers")},
      {"PRAGMA ignore_check_constraints = 1", setting("ignore_check_constraints")},
      {"PRAGMA cache_size = 1", setting("cache_size")},
      {"PRAGMA locking_mode = EXCLUSIVE", setting("locking_mode")},
      {"PRAGMA max_page_count = 1", setting("max_page_count")},
      {"PRAGMA user_version = 7", setting("user_version")},
      {"PRAGMA soft_heap_limit = 1", setting("soft_heap_limit")},
      {"PRAGMA threads = 8", setting("threads")},
      {"PRAGMA case_sensitive_like = 1", setting("case_sensitive_like")},
      {"PRAGMA temp_store = FILE", setting("temp_store")},
      {"PRAGMA temp_store_directory = '" + outside.string() + "'", acting("temp_store_directory")},
      {"PRAGMA temp_store_directory", acting("temp_store_directory")},
      {"PRAGMA data_store_directory = '" + outside.string() + "'", acting("data_store_directory")},
      {"PRAGMA wal_checkpoint(TRUNCATE)", acting("wal_checkpoint")},
      {"PRAGMA optimize", acting("optimize")},
      {"PRAGMA shrink_memory", acting("shrink_memory")},
      {"PRAGMA incremental_vacuum", acting("incremental_vacuum")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_of([&] { service_.execute(kUrl, c.sql, Json::array()); }), c.error) << c.sql;
    // Comparing after each call, rather than once at the end, names the statement and the path
    // that let a change through. It also stops a later case from hiding an earlier one by setting
    // the value back.
    EXPECT_EQ(settings(), before) << c.sql << " (execute)";
    EXPECT_EQ(failure_of([&] { select(c.sql); }), c.error) << c.sql;
    EXPECT_EQ(settings(), before) << c.sql << " (select)";
  }
  // This is a global of the SQLite library, shared by the whole process and absent from the
  // settings row, so it needs a check of its own.
  EXPECT_EQ(sqlite3_temp_directory, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "no file was written there";

  // Foreign keys still hold and writes still go through.
  EXPECT_EQ(failure_of([&] {
              // No planner has the id -1, so the insert can fail this way only while foreign keys
              // are enforced. Code 787 is SQLite's constraint code 19 plus 3 * 256, the foreign
              // key variant.
              service_.execute(kUrl, "INSERT INTO departments (planner_id, name) VALUES (-1, 'X')",
                               Json::array());
            }),
            "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  service_.execute(kUrl, "INSERT INTO planners (name, start_date) VALUES ('P', '2025-01-06')",
                   Json::array());
  EXPECT_EQ(select("SELECT count(*) AS n FROM planners"), Json::parse(R"([{"n": 1}])"));
}

// The counterpart of the refusals: reading forms have to pass, with or without an argument, and
// leave the settings row as it was.
TEST_F(PageSql, PragmasThatOnlyReadStillAnswer) {
  const auto before = settings();
  EXPECT_EQ(select("SELECT name FROM pragma_table_info('periods') WHERE pk = 1"),
            Json::parse(R"([{"name": "id"}])"));
  // One row per column: key and value.
  EXPECT_EQ(select("PRAGMA table_info(app_settings)").size(), 2u);
  EXPECT_EQ(select("PRAGMA main.index_list('allocations')").empty(), false);
  EXPECT_EQ(select("PRAGMA foreign_keys"), Json::parse(R"([{"foreign_keys": 1}])"));
  EXPECT_EQ(select("PRAGMA journal_mode"), Json::parse(R"([{"journal_mode": "wal"}])"));
  EXPECT_EQ(select("PRAGMA quick_check"), Json::parse(R"([{"quick_check": "ok"}])"));
  // The argument caps how many problems are reported and sets nothing, so an argument alone must
  // not cause a refusal.
  EXPECT_EQ(select("PRAGMA integrity_check(5)"), Json::parse(R"([{"integrity_check": "ok"}])"));
  EXPECT_EQ(select("PRAGMA foreign_key_check"), Json::array());
  // Zero is SQLite's default for a new database, and the migrations leave it there.
  EXPECT_EQ(select("PRAGMA user_version"), Json::parse(R"([{"user_version": 0}])"));
  EXPECT_EQ(settings(), before);
}

// SQLite reads a text only up to a NUL: the statements after it would be
// dropped while the call answered success.
TEST_F(PageSql, TextHoldingANulCharacterIsRefusedWhole) {
  const std::string insert = "INSERT INTO planners (name, start_date) VALUES ('A', 'x');";
  // Appending the NUL as a char keeps it inside the std::string. Written within one literal, it
  // would end the text there when converted from a C string.
  const std::string with_nul = insert + '\0' + "DELETE FROM planners";
  // The offset counts from zero, so it equals the length of the text before the NUL.
  const auto refused = [](std::size_t at) {
    return "refused SQL text: it holds a NUL character at offset " + std::to_string(at) +
           ", and the statements after it would not run";
  };
  EXPECT_EQ(failure_of([&] { service_.execute(kUrl, with_nul, Json::array()); }),
            refused(insert.size()));
  EXPECT_EQ(failure_of([&] { service_.select(kUrl, with_nul, Json::array()); }),
            refused(insert.size()));
  // Here the NUL comes last with no statement behind it, and the text is still refused. "SELECT 1"
  // fills offsets 0 to 7, which puts the NUL at 8.
  EXPECT_EQ(failure_of([&] { select(std::string("SELECT 1", 8) + '\0'); }), refused(8));
  // A count of 1 would mean that the INSERT ahead of the NUL had run before the refusal.
  EXPECT_EQ(select("SELECT count(*) AS n FROM planners"), Json::parse(R"([{"n": 0}])"))
      << "nothing of the text ran";
}

}  // namespace
}  // namespace brenvale
