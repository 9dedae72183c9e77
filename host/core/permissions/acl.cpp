/*
 * Decides whether a caller may run an operation and which path patterns then bind it. Both answers
 * walk the operation's grants through the same test of origin and window label, so a grant for
 * other windows adds no scope. The policy holds the table by reference, so the table must outlive
 * it.
 */
#include "core/permissions/acl.h"

#include <algorithm>

#include "core/permissions/wildcard.h"

namespace brenvale {

std::string_view service_of(std::string_view operation) {
  return operation.substr(0, operation.find('.'));
}

// A grant with no window patterns applies to nobody, since `any_of` over an empty list is false.
bool grant_applies(const CommandGrant& grant, const Caller& caller) {
  if (grant.app_origin_only && !caller.from_app_origin) return false;
  return std::any_of(grant.windows.begin(), grant.windows.end(), [&](const std::string& pattern) {
    return wildcard_match(pattern, caller.window_label);
  });
}

PathScope gather_scope(const PermissionTable& table, std::string_view operation,
                       std::string_view window_label) {
  PathScope out;
  // The caller is taken as the application's own page, so only the window label decides which
  // grants add their scope.
  Caller caller{std::string(window_label), true};
  if (auto it = table.granted.find(operation); it != table.granted.end()) {
    for (const CommandGrant& grant : it->second) {
      if (!grant.scope || !grant_applies(grant, caller)) continue;
      auto scope = table.command_scopes.find(*grant.scope);
      if (scope == table.command_scopes.end()) continue;
      out.allow.insert(out.allow.end(), scope->second.allow.begin(), scope->second.allow.end());
      out.refuse.insert(out.refuse.end(), scope->second.refuse.begin(), scope->second.refuse.end());
    }
  }
  if (auto it = table.service_scopes.find(service_of(operation));
      it != table.service_scopes.end()) {
    out.allow.insert(out.allow.end(), it->second.allow.begin(), it->second.allow.end());
    out.refuse.insert(out.refuse.end(), it->second.refuse.begin(), it->second.refuse.end());
  }
  return out;
}

std::optional<std::string> AclPolicy::refuse(const Caller& caller, std::string_view operation,
                                             bool operation_exists) const {
  auto grants = table_.granted.find(operation);
  if (grants != table_.granted.end()) {
    for (const CommandGrant& grant : grants->second) {
      if (grant_applies(grant, caller)) return std::nullopt;
    }
  }
  std::string name(operation);
  bool known = operation_exists || grants != table_.granted.end() ||
               table_.offered_not_granted.count(operation) > 0;
  // A caller from another origin gets this answer for unknown names too, so the text does not tell
  // it which operations exist.
  if (known || !caller.from_app_origin) return "Command " + name + " not allowed by ACL";
  return "Command " + name + " not found";
}

}  // namespace brenvale
