/*
 * Loads databases in temporary directories through SqlService and then inspects the files with
 * separate reads. Older installations are built by migrating with a shortened list and adding
 * rows, after which the full list is loaded over them. The other tests cover refused and failing
 * migrations, repeated and simultaneous loads, and paths that cannot be opened. Comparisons of the
 * schema and of the _migrations rows show what a load really changed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <thread>

#include "core/sql/checksum.h"
#include "sql_test_support.h"

namespace brenvale {
namespace {

using sql_test::failure_of;
using sql_test::kUrl;
using sql_test::raw_select;
using sql_test::TempDir;

// Sorting by type and name makes two databases comparable whatever order their objects were made
// in. The root page numbers are left out, because they depend on a file's history and not on its
// schema.
Json schema_of(const std::filesystem::path& file) {
  return raw_select(file,
                    "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
}

// Takes every column, the time of installation included, so that a migration applied a second time
// would show as a changed row. With all versions present, row 0 is version 1.
Json bookkeeping_of(const std::filesystem::path& file) {
  return raw_select(file, "SELECT * FROM _migrations ORDER BY version");
}

// The seven seeded categories with the kind each must have after the full list, whichever version
// the database started from.
const std::map<std::string, std::string> kSeededKinds = {
    {"BAU", "overhead"},          {"Sprint Ceremonies", "overhead"},
    {"Project Work", "delivery"}, {"R&D", "delivery"},
    {"Leave", "absence"},         {"Training", "overhead"},
    {"Other", "overhead"},
};

TEST(Migrations, FreshDatabaseIsCreatedInWalModeAndFullyMigrated) {
  TempDir dir;
  const auto config = dir.path() / "config" / "nested";  // created on demand
  SqlService service(config, {{kUrl, application_migrations()}});
  EXPECT_EQ(service.load(kUrl), kUrl);
  const auto file = config / "brenvale.db";

  EXPECT_EQ(raw_select(file, "PRAGMA journal_mode")[0]["journal_mode"], "wal");

  const auto migrations = application_migrations();
  const auto rows = bookkeeping_of(file);
  ASSERT_EQ(rows.size(), 8u);
  // The whole value must match: date, one blank and time to the second, with no fraction or zone
  // after it.
  const std::regex timestamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(row["version"], migrations[i].version);
    EXPECT_EQ(row["description"], migrations[i].description);
    EXPECT_EQ(row["success"], 1);
    // The stored blob arrives as a JSON array with one number per byte, so its size is the 48
    // bytes of a SHA-384 digest.
    ASSERT_EQ(row["checksum"].size(), 48u);
    EXPECT_EQ(row["checksum"].get<std::vector<unsigned char>>(), sql::sha384(migrations[i].sql));
    EXPECT_GE(row["execution_time"].get<std::int64_t>(), 0) << "stored after commit";
    EXPECT_TRUE(std::regex_match(row["installed_on"].get<std::string>(), timestamp));
  }

  // Several migrations meet in these rows: version 2 seeds the categories, while their kind column
  // does not exist before version 6.
  const auto categories = service.select(
      kUrl,
      "SELECT name, color, is_default, sort_order, kind FROM allocation_categories ORDER BY id",
      Json::array());
  const Json expected_categories = Json::parse(R"([
    {"name": "BAU", "color": "#6366f1", "is_default": 1, "sort_order": 0, "kind": "overhead"},
    {"name": "Sprint Ceremonies", "color": "#8b5cf6", "is_default": 1, "sort_order": 1, "kind": "overhead"},
    {"name": "Project Work", "color": "#06b6d4", "is_default": 1, "sort_order": 2, "kind": "delivery"},
    {"name": "R&D", "color": "#10b981", "is_default": 1, "sort_order": 3, "kind": "delivery"},
    {"name": "Leave", "color": "#f59e0b", "is_default": 1, "sort_order": 4, "kind": "absence"},
    {"name": "Training", "color": "#ec4899", "is_default": 1, "sort_order": 5, "kind": "overhead"},
    {"name": "Other", "color": "#64748b", "is_default": 1, "sort_order": 6, "kind": "overhead"}
  ])");
  EXPECT_EQ(categories, expected_categories);

  EXPECT_EQ(service.select(kUrl, "SELECT key, value FROM app_settings ORDER BY key", Json::array()),
            Json::parse(R"([{"key": "date_format", "value": "yyyy-MM-dd"},
                            {"key": "default_view", "value": "sprint"},
                            {"key": "theme", "value": "system"}])"));
  // With no skills to take categories from, only the fallback row is there, and its high sort
  // order puts it last.
  EXPECT_EQ(service.select(kUrl, "SELECT name, sort_order FROM skill_categories", Json::array()),
            Json::parse(R"([{"name": "General", "sort_order": 999}])"));
}

// Rows an installation at `version` could hold, written with that version's schema.
void add_fixture_rows(const std::filesystem::path& file, int version) {
  // The literal ids rely on these tables being empty before: the first row of each gets id 1, and
  // the later inserts refer to it.
  std::string sql = R"(
    INSERT INTO planners (name, start_date) VALUES ('Old plan', '2024-01-01');
    INSERT INTO departments (planner_id, name) VALUES (1, 'Engineering');
    INSERT INTO teams (department_id, name) VALUES (1, 'Core');
    INSERT INTO team_members (team_id, name, fte) VALUES (1, 'Ada', 0.8);
    INSERT INTO periods (planner_id, name, start_date, end_date)
      VALUES (1, 'Sprint 1', '2024-01-01', '2024-01-14');
  )";
  // The kind column exists from version 6 on. The lower-case 'leave' stands beside the seeded
  // 'Leave' to show whether names are matched exactly.
  if (version < 6) {
    sql +=
        "INSERT INTO allocation_categories (name, color) VALUES ('Custom', '#000000'), "
        "('leave', '#111111');";
  } else {
    sql +=
        "INSERT INTO allocation_categories (name, color, kind) VALUES "
        "('Custom', '#000000', 'overhead'), ('leave', '#111111', 'absence');";
  }
  // The id of 'Custom' is looked up because the seeded categories already occupy the first ids.
  sql += R"(INSERT INTO allocations (member_id, period_id, category_id, percentage)
            SELECT 1, 1, id, 50 FROM allocation_categories WHERE name = 'Custom';)";
  // Before version 3 the category of a skill is only text, and these rows give the upgrade a
  // repeated, a single and an empty one to convert.
  if (version < 3) {
    sql +=
        "INSERT INTO skills (name, category) VALUES ('Go', 'Backend'), ('Rust', 'Backend'), "
        "('Figma', 'Design'), ('Misc', '');";
  } else {
    sql += "INSERT INTO skills (name, category) VALUES ('Go', 'Backend');";
  }
  sql += "INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES (1, 1, 4);";
  if (version >= 5) {
    sql +=
        R"(INSERT INTO time_off (member_id, start_date, end_date) VALUES (1, '2024-01-02', '2024-01-03');
              INSERT INTO public_holidays (planner_id, date, name) VALUES (1, '2024-01-01', 'New Year');)";
  }
  if (version >= 7) {
    sql += R"(INSERT INTO projects (planner_id, name) VALUES (1, 'Apollo');
              INSERT INTO project_allocations (member_id, period_id, project_id, percentage)
                VALUES (1, 1, 1, 25);)";
  }
  auto connection = sql::Connection::open(file);
  connection.run_script("PRAGMA foreign_keys = ON");
  connection.run_script(sql);
}

// The parameter is the last version that the old installation had applied.
class UpgradeFrom : public ::testing::TestWithParam<int> {};

TEST_P(UpgradeFrom, AppliesOnlyTheMissingMigrationsAndKeepsTheData) {
  const int version = GetParam();
  TempDir fresh_dir;
  // The reference for the schema comparison below: a database that went through the full list in
  // one load.
  sql_test::migrate(fresh_dir.path(), application_migrations());
  TempDir dir;
  const auto file = dir.path() / "brenvale.db";
  sql_test::migrate(dir.path(), sql_test::first_migrations(version));
  add_fixture_rows(file, version);
  const auto before = bookkeeping_of(file);
  // Asserted before the load, so that the row comparison below starts from exactly the old
  // versions and stays within bounds.
  ASSERT_EQ(before.size(), static_cast<std::size_t>(version));

  SqlService service(dir.path(), {{kUrl, application_migrations()}});
  service.load(kUrl);
  auto select = [&](const std::string& sql) { return service.select(kUrl, sql, Json::array()); };

  const auto after = bookkeeping_of(file);
  ASSERT_EQ(after.size(), 8u);
  // From version 3, for example, rows 0 to 2 must be identical in every column, while rows 3 to 7
  // are new.
  for (int v = 0; v < version; ++v) EXPECT_EQ(after[v], before[v]) << "re-applied " << v + 1;
  EXPECT_EQ(schema_of(file), schema_of(fresh_dir.path() / "brenvale.db"));

  // Columns added later take their defaults on existing rows.
  EXPECT_EQ(select("SELECT auto_fill_default FROM planners"),
            Json::parse(R"([{"auto_fill_default": 1}])"));
  EXPECT_EQ(select("SELECT name, fte, auto_fill_periods FROM team_members"),
            Json::parse(R"([{"name": "Ada", "fte": 0.8, "auto_fill_periods": -1}])"));
  EXPECT_EQ(select("SELECT note FROM periods"), Json::parse(R"([{"note": ""}])"));
  EXPECT_EQ(select("SELECT percentage FROM allocations"), Json::parse(R"([{"percentage": 50.0}])"));
  EXPECT_EQ(select("SELECT proficiency FROM member_skills"),
            Json::parse(R"([{"proficiency": 4}])"));

  // Keyed by name, so the query needs no order, and comparing whole maps also reports a category
  // that is missing or unexpected.
  std::map<std::string, std::string> kinds;
  for (const auto& row : select("SELECT name, kind FROM allocation_categories")) {
    kinds[row["name"]] = row["kind"];
  }
  auto expected_kinds = kSeededKinds;
  // Only exact names get a kind; anything else counts as delivery.
  expected_kinds["Custom"] = version < 6 ? "delivery" : "overhead";
  // A database older than version 6 gets the kind from the upgrade, which must not take 'leave'
  // for 'Leave'. From version 6 on the fixture wrote 'absence' itself, and the upgrade must leave
  // that value alone.
  expected_kinds["leave"] = version < 6 ? "delivery" : "absence";
  EXPECT_EQ(kinds, expected_kinds);

  if (version < 3) {
    // The orders have a gap: Backend is held by two skills, and Design follows at 2, not 1.
    // Numbering the categories 0, 1, 2 would fail here.
    EXPECT_EQ(select("SELECT name, sort_order FROM skill_categories ORDER BY sort_order"),
              Json::parse(R"([{"name": "Backend", "sort_order": 0},
                              {"name": "Design", "sort_order": 2},
                              {"name": "General", "sort_order": 999}])"));
    // The left join keeps 'Misc' in the result: its empty text made no category, so it has nothing
    // to join with.
    EXPECT_EQ(select("SELECT s.name, sc.name AS category FROM skills s "
                     "LEFT JOIN skill_categories sc ON sc.id = s.category_id ORDER BY s.id"),
              Json::parse(R"([{"name": "Go", "category": "Backend"},
                              {"name": "Rust", "category": "Backend"},
                              {"name": "Figma", "category": "Design"},
                              {"name": "Misc", "category": null}])"));
  } else {
    // Here the skill was added after version 3 had run. Its text 'Backend' must not turn into a
    // category now, since that would mean the conversion ran again.
    EXPECT_EQ(select("SELECT name, sort_order FROM skill_categories"),
              Json::parse(R"([{"name": "General", "sort_order": 999}])"));
    EXPECT_EQ(select("SELECT category_id FROM skills"), Json::parse(R"([{"category_id": null}])"));
  }
  if (version >= 5) {
    EXPECT_EQ(select("SELECT count(*) AS n FROM time_off")[0]["n"], 1);
    EXPECT_EQ(select("SELECT count(*) AS n FROM public_holidays")[0]["n"], 1);
  }
  if (version >= 7) {
    EXPECT_EQ(select("SELECT percentage FROM project_allocations"),
              Json::parse(R"([{"percentage": 25.0}])"));
  }
}

// Range leaves out its end, so the versions are 1 to 7; a database at version 8 has nothing left
// to upgrade.
INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, UpgradeFrom, ::testing::Range(1, 8));

TEST(Migrations, ExistingGeneralSkillCategoryKeepsItsComputedOrder) {
  TempDir dir;
  // Stops before version 3, while a skill's category is still plain text.
  sql_test::migrate(dir.path(), sql_test::first_migrations(2));
  // The temporary connection closes at the end of this statement, before the service opens the
  // file.
  sql::Connection::open(dir.path() / "brenvale.db")
      .run_script(
          "INSERT INTO skills (name, category) VALUES ('Go', 'General'), ('Css', 'Design')");
  SqlService service(dir.path(), {{kUrl, application_migrations()}});
  service.load(kUrl);
  // 'General' comes from a skill here, so it keeps the order 1 it got after 'Design', and the
  // fallback with 999 must neither replace it nor add a second row.
  EXPECT_EQ(service.select(kUrl, "SELECT name, sort_order FROM skill_categories ORDER BY name",
                           Json::array()),
            Json::parse(R"([{"name": "Design", "sort_order": 0},
                            {"name": "General", "sort_order": 1}])"));
}

// A refused database is left byte for byte as it was, and stays refused on
// every later load in the same process.
TEST(Migrations, RefusalsLeaveTheFileUnchangedAndRepeat) {
  // Each case makes the stored rows and the shipped list disagree in one way. In the first,
  // versions 6 and 8 are both marked as failed, and the message must name the lower one.
  struct Case {
    const char* name;
    const char* tamper;            // applied to a fully migrated database
    std::size_t modified_version;  // 0: the shipped texts
    const char* expected;
  } cases[] = {
      {"partial", "UPDATE _migrations SET success = 0 WHERE version IN (6, 8)", 0,
       "migration 6 was partially applied; fix the database, then remove its row from the "
       "`_migrations` table"},
      {"unknown version",
       "INSERT INTO _migrations (version, description, success, checksum, execution_time) "
       "VALUES (9, 'from_a_later_release', 1, x'00', 1)",
       0, "migration 9 was previously applied but is missing in the resolved migrations"},
      {"modified text", "", 4, "migration 4 was previously applied but has been modified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "brenvale.db";
    sql_test::migrate(dir.path(), application_migrations());
    // An empty script runs nothing, so the last case leaves the database as migrated and changes
    // only the shipped list.
    sql::Connection::open(file).run_script(c.tamper);
    // Read after the tampering connection has closed: closing the last connection folds the log
    // into the main file, so these bytes are the complete database.
    const auto bytes = sql_test::read_bytes(file);

    auto migrations = application_migrations();
    // Versions count from 1 and the vector from 0, so version 4 is at index 3. One added blank is
    // enough to change its checksum.
    if (c.modified_version > 0) migrations[c.modified_version - 1].sql += " ";
    {
      SqlService service(dir.path(), {{kUrl, migrations}});
      EXPECT_EQ(failure_of([&] { service.load(kUrl); }), c.expected);
      // The second load must run the checks again and not find a pool registered by the first.
      EXPECT_EQ(failure_of([&] { service.load(kUrl); }), c.expected);
      EXPECT_EQ(failure_of([&] { service.select(kUrl, "SELECT 1", Json::array()); }),
                "database sqlite:brenvale.db not loaded");
    }
    // The service has been destroyed with its block, so whatever its closing might write is
    // already in the file when the bytes are compared.
    EXPECT_EQ(sql_test::read_bytes(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "brenvale.db-wal"));
  }
}

TEST(Migrations, AFailingMigrationRollsBackOnlyItself) {
  TempDir dir;
  const auto file = dir.path() / "brenvale.db";
  auto migrations = application_migrations();
  // Index 2 is version 3. Its first statement succeeds and its second fails, so the new table has
  // to disappear again with the rollback.
  migrations[2].sql =
      "CREATE TABLE skill_categories (id INTEGER PRIMARY KEY);\n"
      "INSERT INTO no_such_table VALUES (1);";
  SqlService service(dir.path(), {{kUrl, migrations}});
  const std::string expected =
      "while executing migration 3: error returned from database: (code: 1) no such table: "
      "no_such_table";
  EXPECT_EQ(failure_of([&] { service.load(kUrl); }), expected);

  const auto rows = bookkeeping_of(file);
  // Versions 1 and 2 were committed on their own before the failure and must stay, along with the
  // seven categories checked below.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["version"], 2);
  EXPECT_EQ(raw_select(file, "SELECT count(*) AS n FROM allocation_categories")[0]["n"], 7);
  EXPECT_TRUE(
      raw_select(file, "SELECT name FROM sqlite_schema WHERE name = 'skill_categories'").empty());
  EXPECT_TRUE(raw_select(file,
                         "SELECT name FROM pragma_table_info('planners') "
                         "WHERE name = 'auto_fill_default'")
                  .empty())
      << "later migrations are not tried";

  // Still registered: the next load tries again and fails the same way.
  EXPECT_EQ(failure_of([&] { service.load(kUrl); }), expected);
}

TEST(Migrations, AfterASuccessfulLoadALaterLoadOnlyReturnsTheKey) {
  TempDir dir;
  SqlService service(dir.path(), {{kUrl, application_migrations()}});
  service.load(kUrl);
  // This row would make a load that runs the checks fail, as the "unknown version" case above
  // shows. The load after it succeeds only because the pool is already registered.
  service.execute(kUrl,
                  "INSERT INTO _migrations (version, description, success, checksum, "
                  "execution_time) VALUES (9, 'x', 1, x'00', 1)",
                  Json::array());
  EXPECT_EQ(service.load(kUrl), kUrl);
}

TEST(Migrations, DownMigrationsAreSkippedWhenMigratingForward) {
  TempDir dir;
  auto migrations = application_migrations();
  // Applying this entry would raise the highest version to 9 and remove planners, so both queries
  // below would notice it.
  migrations.push_back({9, "drop_everything", "DROP TABLE planners;", MigrationKind::Down});
  SqlService service(dir.path(), {{kUrl, migrations}});
  service.load(kUrl);
  EXPECT_EQ(service.select(kUrl, "SELECT max(version) AS v FROM _migrations", Json::array()),
            Json::parse(R"([{"v": 8}])"));
  EXPECT_EQ(service.select(kUrl, "SELECT count(*) AS n FROM planners", Json::array())[0]["n"], 0);
}

TEST(Migrations, OnlyTheRegisteredUrlIsMigrated) {
  TempDir dir;
  SqlService service(dir.path(), {{kUrl, application_migrations()}});
  EXPECT_EQ(service.load("sqlite:scratch.db"), "sqlite:scratch.db");
  // An empty schema shows that not even the _migrations table is made for a url without
  // migrations. WAL mode, checked next, does not depend on them.
  EXPECT_EQ(
      service.select("sqlite:scratch.db", "SELECT count(*) AS n FROM sqlite_schema", Json::array()),
      Json::parse(R"([{"n": 0}])"));
  EXPECT_EQ(raw_select(dir.path() / "scratch.db", "PRAGMA journal_mode")[0]["journal_mode"], "wal");
}

// An empty file (left by a tool, or by a start that ended at once) is no
// database yet: it is set up exactly as a new one.
TEST(Migrations, AnEmptyFileIsSetUpAsANewDatabaseInWalMode) {
  TempDir dir;
  // Opening the stream creates the file, and the temporary closes it again before the service
  // looks at it.
  std::ofstream(dir.path() / "brenvale.db").flush();
  ASSERT_EQ(std::filesystem::file_size(dir.path() / "brenvale.db"), 0u);
  SqlService service(dir.path(), {{kUrl, application_migrations()}});
  EXPECT_EQ(service.load(kUrl), kUrl);
  EXPECT_EQ(raw_select(dir.path() / "brenvale.db", "PRAGMA journal_mode")[0]["journal_mode"],
            "wal");
  EXPECT_EQ(bookkeeping_of(dir.path() / "brenvale.db").size(), 8u);
}

// Two services migrating one new file at once, as two processes started
// together do: whichever waits for the other's lock finds its migrations
// applied and goes on.
TEST(Migrations, TwoLoadsOfOneNewFileAtOnceBothSucceed) {
  // Whether the two loads really collide depends on timing, so the race is tried ten times, each
  // on a new file.
  for (int round = 0; round < 10; ++round) {
    TempDir dir;
    // Each service has its own load mutex, so nothing in the process orders the two loads; only
    // SQLite's locks on the file do.
    SqlService first(dir.path(), {{kUrl, application_migrations()}});
    SqlService second(dir.path(), {{kUrl, application_migrations()}});
    // Both threads spin on this flag until it is set, so that thread creation does not give the
    // first one a head start.
    std::atomic<bool> go = false;
    // One slot per thread, read only after both joins, so the strings need no lock.
    std::string errors[2];
    auto load = [&](SqlService& service, std::string& error) {
      while (!go) std::this_thread::yield();
      // An exception that left the thread function would end the whole test program, so its text
      // is handed back instead.
      try {
        service.load(kUrl);
      } catch (const std::exception& e) {
        error = e.what();
      }
    };
    std::thread a(load, std::ref(first), std::ref(errors[0]));
    std::thread b(load, std::ref(second), std::ref(errors[1]));
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "") << "round " << round;
    EXPECT_EQ(errors[1], "") << "round " << round;
    // The loser of the race must neither repeat nor lose a migration.
    EXPECT_EQ(bookkeeping_of(dir.path() / "brenvale.db").size(), 8u);
  }
}

TEST(Migrations, LoadFailuresOfTheDirectoryAndTheFile) {
  TempDir dir;
  {
    SqlService service(std::nullopt, {{kUrl, application_migrations()}});
    EXPECT_EQ(failure_of([&] { service.load(kUrl); }), "No App config path was found!");
  }
  {
    // A plain file stands where a parent directory is needed, so the directory cannot be created.
    std::ofstream(dir.path() / "plain-file") << "x";
    SqlService service(dir.path() / "plain-file" / "config", {{kUrl, application_migrations()}});
    EXPECT_EQ(failure_of([&] { service.load(kUrl); }), "Couldn't create app config dir");
  }
  {
    const auto config = dir.path() / "garbage";
    std::filesystem::create_directories(config);
    // Unlike the empty file above, this one has content and must not be set up as new. SQLite
    // finds no database header in it and answers with code 26, SQLITE_NOTADB.
    std::ofstream(config / "brenvale.db") << std::string(4096, 'x');
    SqlService service(config, {{kUrl, application_migrations()}});
    EXPECT_EQ(failure_of([&] { service.load(kUrl); }),
              "error returned from database: (code: 26) file is not a database");
    // The refused file must keep its content, since it may be something other than a database.
    EXPECT_EQ(sql_test::read_bytes(config / "brenvale.db"), std::string(4096, 'x'));
  }
}

}  // namespace
}  // namespace brenvale
