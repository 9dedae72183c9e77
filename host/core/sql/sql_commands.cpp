/*
 * Connects the bridge's SQL commands to SqlService: each handler takes its arguments out of the
 * JSON, calls one service method and shapes the result as JSON. The handlers share ownership of
 * the service, so it lives at least as long as they do.
 */
#include "core/sql/sql_commands.h"

namespace brenvale {

namespace {

// "values" may be left out when a statement has no parameters.
const Json& values_of(const Json& args) {
  // Static because a reference to it is returned; the other return refers into `args`, which must
  // outlive its use.
  static const Json kNone = Json::array();
  if (!args.is_object()) return kNone;
  const auto it = args.find("values");
  if (it == args.end() || it->is_null()) return kNone;
  if (!it->is_array()) throw CommandError("invalid args `values`: expected a list");
  return *it;
}

}  // namespace

void register_sql_commands(CommandRegistry& registry, std::shared_ptr<SqlService> service) {
  // Answers with the url itself, which is the key that execute, select and close look the database
  // up by.
  registry.add({"sql.load", Execution::Worker, [service](const Json& args) -> Json {
                  return service->load(require_string(args, "url"));
                }});
  registry.add({"sql.execute", Execution::Worker, [service](const Json& args) -> Json {
                  const auto result = service->execute(
                      require_string(args, "key"), require_string(args, "sql"), values_of(args));
                  return Json{{"rowsAffected", result.rows_affected},
                              {"lastInsertId", result.last_insert_id}};
                }});
  registry.add({"sql.select", Execution::Worker, [service](const Json& args) -> Json {
                  return service->select(require_string(args, "key"), require_string(args, "sql"),
                                         values_of(args));
                }});
  // The folder's name, or null when no backup passes the check.
  registry.add({"sql.newestGoodBackup", Execution::Worker, [service](const Json& args) -> Json {
                  return optional_json(service->newest_good_backup(require_string(args, "url")));
                }});
  registry.add({"sql.close", Execution::Worker, [service](const Json& args) -> Json {
                  service->close(require_string(args, "key"));
                  // Reached only when the close succeeded; a key that is not loaded throws
                  // instead.
                  return true;
                }});
}

}  // namespace brenvale
