// The permission table's shape and the access policy the bridge consults
// before any command runs. The table's contents are the application's
// configuration (config/permission_table.h).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/bridge.h"

namespace brenvale {

struct CommandGrant {
  std::vector<std::string> windows;   // window label patterns ("*" wildcards)
  std::vector<std::string> webviews;  // empty: any web view of those windows
  bool app_origin_only = true;        // only the application's own page
  std::optional<int> scope;           // key into PermissionTable::command_scopes
};

struct PathScope {
  std::vector<std::string> allow;   // path patterns (path_pattern.h)
  std::vector<std::string> refuse;  // win over allow
};

// Seen by every operation of one service in addition to its command scope.
struct ServiceScope {
  std::vector<std::string> allow;
  std::vector<std::string> refuse;
};

struct PermissionTable {
  // Operation bridge name ("fs.readTextFile") -> its grants; scopes of
  // several grants add up.
  std::map<std::string, std::vector<CommandGrant>, std::less<>> granted;
  std::map<int, PathScope> command_scopes;
  std::map<std::string, ServiceScope, std::less<>> service_scopes;  // by service ("opener")
  // Operations the services offer that nobody is granted: calling one is an
  // ACL refusal, not an unknown command.
  std::set<std::string, std::less<>> offered_not_granted;
};

// "fs.readTextFile" -> "fs".
std::string_view service_of(std::string_view operation);

bool grant_applies(const CommandGrant& grant, const Caller& caller);

// Scope patterns an operation sees for a window: every applicable grant's
// command scope, then the service's scope.
PathScope gather_scope(const PermissionTable& table, std::string_view operation,
                       std::string_view window_label);

class AclPolicy : public AccessPolicy {
 public:
  explicit AclPolicy(const PermissionTable& table) : table_(table) {}

  // "Command <op> not allowed by ACL" for an operation that is offered,
  // registered or granted to someone else, and for every call from outside
  // the application's own page; "Command <op> not found" otherwise.
  std::optional<std::string> refuse(const Caller& caller, std::string_view operation,
                                    bool operation_exists) const override;

 private:
  const PermissionTable& table_;
};

}  // namespace brenvale
