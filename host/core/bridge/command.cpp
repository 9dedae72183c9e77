/*
 * Keeps the commands by name and reads their arguments with uniform error texts. The readers share
 * one lookup and differ in what they make of an absent value: the required ones throw, the
 * optional ones fall back.
 */
#include "core/bridge/command.h"

namespace brenvale {

void CommandRegistry::add(Command command) {
  auto name = command.name;
  // The name was copied beforehand because the command is moved away here, and the error text
  // still needs it.
  if (!commands_.emplace(name, std::move(command)).second) {
    throw std::logic_error("command registered twice: " + name);
  }
}

const Command* CommandRegistry::find(std::string_view name) const {
  auto it = commands_.find(name);
  // The pointer stays valid while the registry lives, since map nodes do not move when others are
  // added.
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (const auto& [name, _] : commands_) out.push_back(name);
  return out;
}

namespace {
// Arguments that are no object count as having no members, so a call without arguments reads like
// one with missing keys.
const Json* member(const Json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}
}  // namespace

std::string require_string(const Json& args, std::string_view key) {
  const Json* v = member(args, key);
  if (v == nullptr || !v->is_string()) {
    throw CommandError("invalid args `" + std::string(key) + "`: expected a string");
  }
  return v->get<std::string>();
}

std::optional<std::string> optional_string(const Json& args, std::string_view key) {
  const Json* v = member(args, key);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_string()) {
    throw CommandError("invalid args `" + std::string(key) + "`: expected a string");
  }
  return v->get<std::string>();
}

bool optional_bool(const Json& args, std::string_view key, bool fallback) {
  const Json* v = member(args, key);
  if (v == nullptr || v->is_null()) return fallback;
  // Nothing is converted: the string "true" or the number 1 is an error.
  if (!v->is_boolean()) {
    throw CommandError("invalid args `" + std::string(key) + "`: expected a boolean");
  }
  return v->get<bool>();
}

const Json& require_array(const Json& args, std::string_view key) {
  const Json* v = member(args, key);
  if (v == nullptr || !v->is_array()) {
    throw CommandError("invalid args `" + std::string(key) + "`: expected a list");
  }
  // A reference into args, so it must not outlive them.
  return *v;
}

std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace brenvale
