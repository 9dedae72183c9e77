// The migrated schema as the page's data access relies on it: columns in
// stored order, the constraints that refuse bad rows, and the cascades.
#include <gtest/gtest.h>

#include "sql_test_support.h"

namespace brenvale {
namespace {

using sql_test::failure_of;
using sql_test::kUrl;

// Gives one test its own migrated database, with helpers that shorten the calls to the service.
// Because the tables start with nothing but what the migrations put there, the tests can write ids
// such as 1 and 2 directly into their SQL. Some tests read the schema back from SQLite's own
// catalogue, others provoke constraints and cascades and count what is left.
class Schema : public ::testing::Test {
 protected:
  Schema() : service_(dir_.path(), {{kUrl, application_migrations()}}) { service_.load(kUrl); }

  // The values bind by position: the first array element is $1, and a statement may use $1 more
  // than once.
  Json select(const std::string& sql, const Json& values = Json::array()) {
    return service_.select(kUrl, sql, values);
  }
  // Returns the id of the new row. A refused row leaves as an exception, which `failure_of` turns
  // into text for comparison.
  std::int64_t insert(const std::string& sql, const Json& values = Json::array()) {
    return service_.execute(kUrl, sql, values).last_insert_id;
  }
  // The table name is joined into the SQL because SQLite cannot bind an identifier, so pass only
  // names written in the test.
  std::int64_t count(const std::string& table) {
    return select("SELECT count(*) AS n FROM " + table)[0]["n"].get<std::int64_t>();
  }

  // Must stay ahead of `service_`, which is constructed from its path and has to be destroyed
  // first.
  sql_test::TempDir dir_;
  SqlService service_;
};

TEST_F(Schema, TablesHaveTheirColumnsInStoredOrder) {
  // The outer map ignores the order of tables, but the vectors compare in order, so a moved column
  // fails just as a missing one does. That order is what SELECT * returns and what an INSERT
  // without a column list fills.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"planners",
       {"id", "name", "view_type", "sprint_length_days", "start_date", "created_at", "updated_at",
        "auto_fill_default"}},
      {"departments", {"id", "planner_id", "name", "sort_order", "created_at"}},
      {"teams", {"id", "department_id", "name", "color", "sort_order", "created_at"}},
      {"team_members",
       {"id", "team_id", "name", "role", "avatar_url", "fte", "sort_order", "created_at",
        "auto_fill_periods"}},
      {"skills", {"id", "name", "category", "color", "created_at", "category_id"}},
      {"member_skills", {"id", "member_id", "skill_id", "proficiency"}},
      {"periods", {"id", "planner_id", "name", "start_date", "end_date", "sort_order", "note"}},
      {"allocation_categories", {"id", "name", "color", "is_default", "sort_order", "kind"}},
      {"allocations", {"id", "member_id", "period_id", "category_id", "percentage"}},
      {"app_settings", {"key", "value"}},
      {"skill_categories", {"id", "name", "sort_order", "created_at"}},
      {"time_off", {"id", "member_id", "start_date", "end_date", "type", "note", "created_at"}},
      {"public_holidays", {"id", "planner_id", "date", "name"}},
      {"projects",
       {"id", "planner_id", "name", "color", "target_fte", "start_date", "end_date", "sort_order",
        "created_at"}},
      {"project_allocations", {"id", "member_id", "period_id", "project_id", "percentage"}},
      {"cell_notes", {"id", "member_id", "period_id", "note"}},
      {"_migrations",
       {"version", "description", "installed_on", "success", "checksum", "execution_time"}},
  };
  std::map<std::string, std::vector<std::string>> actual;
  // Leaves out sqlite_sequence, which SQLite creates by itself to track AUTOINCREMENT ids.
  for (const auto& table : select(
           "SELECT name FROM sqlite_schema WHERE type = 'table' AND name != 'sqlite_sequence'")) {
    // Indexing the map creates the entry, so a table that is not expected also shows up in the
    // comparison.
    auto& columns = actual[table["name"]];
    for (const auto& c :
         select("SELECT name FROM pragma_table_info($1)", Json::array({table["name"]}))) {
      columns.push_back(c["name"]);
    }
  }
  EXPECT_EQ(actual, expected);
}

TEST_F(Schema, IndexesAreThoseTheQueriesUse) {
  std::vector<std::string> names;
  // Indexes named sqlite_autoindex_ are those SQLite makes itself for UNIQUE and PRIMARY KEY
  // constraints. They are left out, so the list holds just the ones created by name.
  for (const auto& row : select("SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index' "
                                "AND name NOT LIKE 'sqlite_autoindex_%' ORDER BY name")) {
    names.push_back(row["tbl_name"].get<std::string>() + "." + row["name"].get<std::string>());
  }
  // Sorted by index name, not by the table in front of it: team_members.idx_members_team follows
  // the member_skills entries because '_' sorts before 's'. A new index has to be listed at its
  // sorted place.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "allocations.idx_allocations_member_period",
                       "cell_notes.idx_cell_notes_period",
                       "departments.idx_departments_planner",
                       "member_skills.idx_member_skills_member",
                       "member_skills.idx_member_skills_skill",
                       "team_members.idx_members_team",
                       "periods.idx_periods_planner",
                       "project_allocations.idx_project_allocations_period",
                       "project_allocations.idx_project_allocations_project",
                       "projects.idx_projects_planner",
                       "public_holidays.idx_public_holidays_planner",
                       "teams.idx_teams_department",
                       "time_off.idx_time_off_member",
                   }));
}

TEST_F(Schema, ConstraintsRefuseBadRowsWithSqliteText) {
  // Parents go in before children, since foreign keys are enforced at once. Each of these tables
  // starts empty, so its first row gets id 1, which the later statements rely on.
  insert("INSERT INTO planners (name, start_date) VALUES ('P', '2025-01-06')");
  insert("INSERT INTO departments (planner_id, name) VALUES (1, 'D')");
  insert("INSERT INTO teams (department_id, name) VALUES (1, 'T')");
  insert("INSERT INTO team_members (team_id, name) VALUES (1, 'M')");
  // The schema does not check the format of a period's dates, so short text will do.
  insert("INSERT INTO periods (planner_id, name, start_date, end_date) VALUES (1, 'S', 'a', 'b')");
  // This skill, the cell note and the holiday below are the first halves of the duplicates that
  // the cases try to insert.
  insert("INSERT INTO skills (name) VALUES ('Go')");
  insert("INSERT INTO cell_notes (member_id, period_id, note) VALUES (1, 1, 'n')");
  insert("INSERT INTO public_holidays (planner_id, date, name) VALUES (1, '2025-12-25', 'X')");
  insert(
      "INSERT INTO allocations (member_id, period_id, category_id, percentage) "
      "VALUES (1, 1, 1, 100)");
  // The migrations already supply a category called BAU, so this one makes two, and its success
  // shows that the name is not unique.
  insert("INSERT INTO allocation_categories (name, color) VALUES ('BAU', '#000000')");

  const std::string prefix = "error returned from database: ";
  // The codes are SQLite's extended ones, constraint code 19 plus a multiple of 256: 275 is CHECK
  // (1), 787 foreign key (3), 1299 NOT NULL (5) and 2067 UNIQUE (8). The project_allocations row
  // breaks two rules, as no project 1 exists either, but CHECK is tested while the row is written
  // and the foreign key only at the end of the statement, so CHECK is reported. 'General' collides
  // with a category from the migrations.
  struct Case {
    const char* sql;
    std::string expected;
  } cases[] = {
      {"INSERT INTO allocations (member_id, period_id, category_id, percentage) "
       "VALUES (1, 1, 2, 100.5)",
       "(code: 275) CHECK constraint failed: percentage BETWEEN 0 AND 100"},
      {"INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES (1, 1, 0)",
       "(code: 275) CHECK constraint failed: proficiency BETWEEN 1 AND 5"},
      {"INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES (1, 1, 6)",
       "(code: 275) CHECK constraint failed: proficiency BETWEEN 1 AND 5"},
      {"INSERT INTO time_off (member_id, start_date, end_date) VALUES (1, '2025-01-02', "
       "'2025-01-01')",
       "(code: 275) CHECK constraint failed: end_date >= start_date"},
      {"INSERT INTO planners (name, view_type, start_date) VALUES ('Q', 'daily', '2025-01-01')",
       "(code: 275) CHECK constraint failed: view_type IN ('sprint', 'weekly', 'monthly')"},
      {"INSERT INTO project_allocations (member_id, period_id, project_id, percentage) "
       "VALUES (1, 1, 1, -1)",
       "(code: 275) CHECK constraint failed: percentage BETWEEN 0 AND 100"},
      {"INSERT INTO skills (name) VALUES ('Go')",
       "(code: 2067) UNIQUE constraint failed: skills.name"},
      {"INSERT INTO skill_categories (name) VALUES ('General')",
       "(code: 2067) UNIQUE constraint failed: skill_categories.name"},
      {"INSERT INTO cell_notes (member_id, period_id, note) VALUES (1, 1, 'again')",
       "(code: 2067) UNIQUE constraint failed: cell_notes.member_id, cell_notes.period_id"},
      {"INSERT INTO public_holidays (planner_id, date, name) VALUES (1, '2025-12-25', 'Y')",
       "(code: 2067) UNIQUE constraint failed: public_holidays.planner_id, public_holidays.date"},
      {"INSERT INTO planners (name, start_date) VALUES (NULL, '2025-01-01')",
       "(code: 1299) NOT NULL constraint failed: planners.name"},
      {"INSERT INTO departments (planner_id, name) VALUES (99, 'Orphan')",
       "(code: 787) FOREIGN KEY constraint failed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_of([&] { insert(c.sql); }), prefix + c.expected) << c.sql;
  }
  // What the schema allows: two categories of one name, a full 100 percent.
  EXPECT_EQ(select("SELECT count(*) AS n FROM allocation_categories WHERE name = 'BAU'")[0]["n"],
            2);
  // Still the single row from the setup: the one with 100.5 percent left nothing behind.
  EXPECT_EQ(count("allocations"), 1);
  EXPECT_EQ(count("member_skills"), 0);
}

TEST_F(Schema, DeletesCascadeToEverythingBelow) {
  // Two planners sharing the categories and skills.
  for (int p = 1; p <= 2; ++p) {
    const Json id = Json::array({p});
    insert("INSERT INTO planners (name, start_date) VALUES ('P', '2025-01-06')");
    insert("INSERT INTO departments (planner_id, name) VALUES ($1, 'D')", id);
    insert("INSERT INTO teams (department_id, name) VALUES ($1, 'T')", id);
    insert("INSERT INTO team_members (team_id, name) VALUES ($1, 'M')", id);
    insert(
        "INSERT INTO periods (planner_id, name, start_date, end_date) VALUES ($1, 'S', 'a', 'b')",
        id);
    insert("INSERT INTO projects (planner_id, name) VALUES ($1, 'Apollo')", id);
    // Two rows per planner, in categories 1 and 3 from the migrations, so that deleting one
    // category later can be told apart from deleting a planner.
    insert(
        "INSERT INTO allocations (member_id, period_id, category_id, percentage) "
        "VALUES ($1, $1, 1, 40), ($1, $1, 3, 60)",
        id);
    insert(
        "INSERT INTO project_allocations (member_id, period_id, project_id, percentage) "
        "VALUES ($1, $1, $1, 60)",
        id);
    insert("INSERT INTO cell_notes (member_id, period_id, note) VALUES ($1, $1, 'n')", id);
    // The check that end_date is not before start_date compares text, and 'b' sorts after 'a'.
    insert("INSERT INTO time_off (member_id, start_date, end_date) VALUES ($1, 'a', 'b')", id);
    insert("INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, 'a', 'H')", id);
  }
  // Gets id 2, because the migrations already hold one skill category. The next insert depends on
  // that number.
  insert("INSERT INTO skill_categories (name) VALUES ('Backend')");
  insert("INSERT INTO skills (name, category, category_id) VALUES ('Go', 'Backend', 2)");
  // Both members share the one skill, so removing the first planner must take one link and keep
  // the other.
  insert("INSERT INTO member_skills (member_id, skill_id) VALUES (1, 1), (2, 1)");

  // Only the planner is deleted by name. The rest follows the foreign keys down, for example from
  // department to team to member and on to that member's time off and notes.
  service_.execute(kUrl, "DELETE FROM planners WHERE id = $1", Json::array({1}));
  for (const char* table :
       {"departments", "teams", "team_members", "periods", "projects", "project_allocations",
        "cell_notes", "time_off", "public_holidays", "member_skills"}) {
    // These tables held two rows, one for each planner. Zero would mean that the cascade reached
    // the second planner, and two that it never ran.
    EXPECT_EQ(count(table), 1) << table;
  }
  // Four rows before, two for each planner.
  EXPECT_EQ(count("allocations"), 2);
  // Categories and skills belong to no planner, so these counts must not move.
  EXPECT_EQ(count("allocation_categories"), 7);
  EXPECT_EQ(count("skills"), 1);
  EXPECT_EQ(count("skill_categories"), 2);

  // A shared category takes its allocations in every planner with it.
  service_.execute(kUrl, "DELETE FROM allocation_categories WHERE name = 'BAU'", Json::array());
  // Of the second planner's two rows, the 40 percent in category 1 (BAU) is gone and the 60
  // percent in category 3 remains.
  EXPECT_EQ(select("SELECT category_id FROM allocations"), Json::parse(R"([{"category_id": 3}])"));

  // A skill category is no declared parent: its skills keep their dangling id.
  service_.execute(kUrl, "DELETE FROM skill_categories WHERE name = 'Backend'", Json::array());
  // The id 2 now names no row, so code that looks up a skill's category has to cope with finding
  // none.
  EXPECT_EQ(select("SELECT category_id FROM skills"), Json::parse(R"([{"category_id": 2}])"));

  // The second member's link was still there, so a count of zero shows that the cascade also runs
  // from the skill's side.
  service_.execute(kUrl, "DELETE FROM skills", Json::array());
  EXPECT_EQ(count("member_skills"), 0);
}

// The deleted row has to be the newest one. Without AUTOINCREMENT, SQLite hands out the highest
// existing id plus one, so deleting 2 would give 2 again. Here the ids run 1, 2, then 3, and an id
// kept from a deleted planner cannot come to mean another.
TEST_F(Schema, IdsAreNeverReused) {
  insert("INSERT INTO planners (name, start_date) VALUES ('A', 'x')");
  const auto second = insert("INSERT INTO planners (name, start_date) VALUES ('B', 'x')");
  service_.execute(kUrl, "DELETE FROM planners WHERE id = $1", Json::array({second}));
  EXPECT_EQ(insert("INSERT INTO planners (name, start_date) VALUES ('C', 'x')"), second + 1);
}

}  // namespace
}  // namespace brenvale
