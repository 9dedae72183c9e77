// What one page call costs inside the host, layer by layer, on a database
// with the application's schema: the allocation upsert and a one-row select
// on SQLite directly (prepared once), through the SQL service, and through
// the bridge from the page's message text to the answer's text. Prints each
// layer as a multiple of the same statement on SQLite directly, in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/bridge/bridge.h"
#include "core/sql/schema_migration.h"
#include "core/sql/sql_commands.h"
#include "core/sql/sql_service.h"
#include "core/sql/sqlite.h"
#include "core/webview/script_message.h"

namespace {

using brenvale::Json;

constexpr const char* kUrl = "sqlite:brenvale.db";
constexpr const char* kUpsert =
    "INSERT INTO allocations (member_id, period_id, category_id, percentage) VALUES ($1, $2, $3, "
    "$4) ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = $4";
constexpr const char* kSelect =
    "SELECT * FROM allocations WHERE member_id = $1 AND period_id = $2 AND category_id = $3";

class Scratch {
 public:
  Scratch() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brenvale-bench-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One member, one period and the seeded categories, in a migrated database.
struct Fixture {
  Scratch dir;
  std::shared_ptr<brenvale::SqlService> service = std::make_shared<brenvale::SqlService>(
      dir.path(), brenvale::MigrationRegistry{{kUrl, brenvale::application_migrations()}});

  Fixture() {
    service->load(kUrl);
    for (const char* sql : {
             "INSERT INTO planners (id, name, start_date) VALUES (1, 'Plan', '2026-01-05')",
             "INSERT INTO departments (id, planner_id, name) VALUES (1, 1, 'Department')",
             "INSERT INTO teams (id, department_id, name) VALUES (1, 1, 'Team')",
             "INSERT INTO team_members (id, team_id, name) VALUES (1, 1, 'Member')",
             "INSERT INTO periods (id, planner_id, name, start_date, end_date) "
             "VALUES (1, 1, 'Sprint 1', '2026-01-05', '2026-01-18')",
         }) {
      service->execute(kUrl, sql, Json::array());
    }
    service->execute(kUrl, kUpsert, Json::array({1, 1, 1, 10}));
  }
  std::filesystem::path file() const { return dir.path() / "brenvale.db"; }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void sqlite_upsert(benchmark::State& state) {
  auto connection = brenvale::sql::Connection::open(fixture().file());
  connection.run_script("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL");
  std::string_view text = kUpsert;
  auto statement = connection.prepare_next(text);
  sqlite3_stmt* stmt = statement->get();
  int percentage = 0;
  for (auto _ : state) {
    sqlite3_bind_double(stmt, 1, 1);
    sqlite3_bind_double(stmt, 2, 1);
    sqlite3_bind_double(stmt, 3, 1);
    sqlite3_bind_double(stmt, 4, (percentage++ % 90) + 1);
    while (statement->step()) {
    }
    sqlite3_reset(stmt);
  }
}

void sqlite_select(benchmark::State& state) {
  auto connection = brenvale::sql::Connection::open(fixture().file());
  std::string_view text = kSelect;
  auto statement = connection.prepare_next(text);
  sqlite3_stmt* stmt = statement->get();
  for (auto _ : state) {
    for (int i = 1; i <= 3; ++i) sqlite3_bind_double(stmt, i, 1);
    while (statement->step()) benchmark::DoNotOptimize(sqlite3_column_double(stmt, 4));
    sqlite3_reset(stmt);
  }
}

void service_upsert(benchmark::State& state) {
  auto& service = *fixture().service;
  int percentage = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        service.execute(kUrl, kUpsert, Json::array({1, 1, 1, (percentage++ % 90) + 1})));
  }
}

void service_select(benchmark::State& state) {
  auto& service = *fixture().service;
  for (auto _ : state) {
    benchmark::DoNotOptimize(service.select(kUrl, kSelect, Json::array({1, 1, 1})));
  }
}

// From the page's message text to the answer's text, as the desktop bridge
// handles it (minus the web view and the hop to a worker thread).
std::string bridge_round(const brenvale::CommandRegistry& commands, const std::string& message) {
  auto parsed = brenvale::parse_bridge_message(message);
  const auto& request = std::get<brenvale::BridgeRequest>(parsed);
  const auto* command = commands.find(request.op);
  auto result = brenvale::run_command(*command, request.args);
  if (!result.ok) throw std::runtime_error(result.error);
  return brenvale::bridge_result_json(result.value);
}

brenvale::CommandRegistry& sql_commands() {
  static brenvale::CommandRegistry registry = [] {
    brenvale::CommandRegistry r;
    brenvale::register_sql_commands(r, fixture().service);
    return r;
  }();
  return registry;
}

void bridge_upsert(benchmark::State& state) {
  int percentage = 0;
  for (auto _ : state) {
    const Json message = {{"op", "sql.execute"},
                          {"args",
                           {{"key", kUrl},
                            {"sql", kUpsert},
                            {"values", Json::array({1, 1, 1, (percentage++ % 90) + 1})}}}};
    benchmark::DoNotOptimize(bridge_round(sql_commands(), message.dump()));
  }
}

void bridge_select(benchmark::State& state) {
  const Json message = {
      {"op", "sql.select"},
      {"args", {{"key", kUrl}, {"sql", kSelect}, {"values", Json::array({1, 1, 1})}}}};
  const std::string text = message.dump();
  for (auto _ : state) benchmark::DoNotOptimize(bridge_round(sql_commands(), text));
}

// Repeated and taken at the median: the machine is shared and noisy.
BENCHMARK(sqlite_upsert)->Repetitions(5);
BENCHMARK(sqlite_select)->Repetitions(5);
BENCHMARK(service_upsert)->Repetitions(5);
BENCHMARK(service_select)->Repetitions(5);
BENCHMARK(bridge_upsert)->Repetitions(5);
BENCHMARK(bridge_select)->Repetitions(5);

// Keeps each run's time per iteration for the ratios; prints nothing itself.
class Collector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) {
        std::cerr << run.benchmark_name() << ": " << run.error_message << "\n";
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_[run.run_name.function_name] = run.GetAdjustedRealTime() * 1e-9;
      }
    }
  }
  // Seconds per iteration; nothing when the benchmark did not run.
  std::optional<double> seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    if (it == seconds_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  // Each layer as a multiple of the same statement on SQLite directly.
  auto line = [&](const char* what, const std::string& kind) {
    const auto direct = collector.seconds("sqlite_" + kind);
    const auto service = collector.seconds("service_" + kind);
    const auto bridge = collector.seconds("bridge_" + kind);
    if (!direct || !service || !bridge) return;
    std::printf(
        "%s: SQLite directly %.1f us; through the SQL service %.2f x; from the bridge message's "
        "text to the answer's text %.2f x\n",
        what, *direct * 1e6, *service / *direct, *bridge / *direct);
  };
  line("upsert of one allocation", "upsert");
  line("one-row select", "select");
  benchmark::Shutdown();
  return 0;
}
