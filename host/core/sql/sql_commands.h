// The SQL service's bridge commands: sql.load, sql.execute, sql.select, sql.close
// and sql.newestGoodBackup.
#pragma once

#include <memory>

#include "core/bridge/command.h"
#include "core/sql/sql_service.h"

namespace brenvale {

void register_sql_commands(CommandRegistry& registry, std::shared_ptr<SqlService> service);

}  // namespace brenvale
