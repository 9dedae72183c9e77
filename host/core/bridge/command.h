// Commands the page can call over the bridge: a name, how it runs, and a
// handler from JSON arguments to a JSON result. A handler reports failure by
// throwing CommandError; its text reaches the page unchanged.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

// Ordered so that rows keep their column order on the way to the page.
using Json = nlohmann::ordered_json;

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Execution {
  Inline,  // cheap, runs on the caller's thread
  Worker,  // input/output: runs on the worker pool
};

struct Command {
  std::string name;  // bridge name, e.g. "sql.load"
  Execution execution = Execution::Worker;
  std::function<Json(const Json& args)> run;
};

// Who is calling: the window label and whether the call came from the
// application's own embedded page.
struct Caller {
  std::string window_label = "main";
  bool from_app_origin = true;
};

struct CommandResult {
  bool ok = false;
  Json value;         // when ok
  std::string error;  // when not ok
  // The value written out for the caller, when it asked the bridge to do so
  // on the thread that ran the command (`value` is then left empty).
  std::optional<std::string> text;

  static CommandResult success(Json v) { return {true, std::move(v), {}, std::nullopt}; }
  static CommandResult failure(std::string e) {
    return {false, nullptr, std::move(e), std::nullopt};
  }
};

class CommandRegistry {
 public:
  // Throws std::logic_error when the name is taken.
  void add(Command command);
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Argument readers: a missing or mistyped argument is a CommandError that
// names it.
std::string require_string(const Json& args, std::string_view key);
std::optional<std::string> optional_string(const Json& args, std::string_view key);
bool optional_bool(const Json& args, std::string_view key, bool fallback);
const Json& require_array(const Json& args, std::string_view key);

// The value for the page, or null when there is none.
template <typename T>
Json optional_json(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Page input quoted in an error text, with each NUL byte shown as "\0": the
// text travels as a C string, and a NUL would cut it short (naming, say,
// another path).
std::string printable(std::string_view text);

}  // namespace brenvale
