/*
 * Lets the page ask for file paths through open and save dialogs. A handler reads the arguments
 * into options, asks the provider, and records the chosen paths in PickedPaths before it answers.
 * ScriptedDialogs answers from a queue filled in advance and logs each request as JSON. Its mutex
 * covers both lists, because the dialog commands run on worker threads.
 */
#include "core/dialogs/dialog_service.h"

namespace brenvale {

namespace {

std::vector<FileFilter> read_filters(const Json& args) {
  std::vector<FileFilter> filters;
  // The key must be known to exist before it is read, as indexing a const object with an absent
  // key is not allowed.
  if (!args.is_object() || !args.contains("filters") || args["filters"].is_null()) return filters;
  const Json& list = args["filters"];
  if (!list.is_array()) throw CommandError("invalid args `filters`: expected a list");
  for (const Json& item : list) {
    FileFilter filter;
    // An item that is no object fails here as well, with the text for a missing name.
    filter.name = require_string(item, "name");
    for (const Json& ext : require_array(item, "extensions")) {
      if (!ext.is_string()) throw CommandError("invalid args `extensions`: expected strings");
      filter.extensions.push_back(ext.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

Json filters_json(const std::vector<FileFilter>& filters) {
  Json out = Json::array();
  for (const FileFilter& f : filters)
    out.push_back({{"name", f.name}, {"extensions", f.extensions}});
  return out;
}

}  // namespace

void ScriptedDialogs::push(Json answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

Json ScriptedDialogs::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it while further requests are logged.
  return requests_;
}

Json ScriptedDialogs::next(Json request) {
  std::lock_guard lock(mutex_);
  // Logged before the queue is checked, so a request that finds no answer still shows up in
  // requests().
  requests_.push_back(std::move(request));
  if (answers_.empty()) throw CommandError("no scripted dialog answer is queued");
  Json answer = std::move(answers_.front());
  // Each answer serves one request, in the order pushed, whether the request is for open or save.
  answers_.pop_front();
  return answer;
}

std::optional<std::vector<std::string>> ScriptedDialogs::open(const OpenDialogOptions& options) {
  Json answer = next({{"kind", "open"},
                      {"options",
                       {{"title", optional_json(options.title)},
                        {"defaultPath", optional_json(options.default_path)},
                        {"filters", filters_json(options.filters)},
                        {"multiple", options.multiple},
                        {"directory", options.directory}}}});
  // Null plays the part of a cancelled dialog.
  if (answer.is_null()) return std::nullopt;
  std::vector<std::string> paths;
  // A single path becomes a list of one, so "/a" and ["/a"] give the same result.
  if (answer.is_string()) {
    paths.push_back(answer.get<std::string>());
  } else if (answer.is_array()) {
    for (const Json& p : answer) {
      if (!p.is_string()) throw CommandError("scripted dialog answer must hold paths");
      paths.push_back(p.get<std::string>());
    }
  } else {
    throw CommandError("scripted dialog answer must be a path, a list of paths or null");
  }
  return paths;
}

std::optional<std::string> ScriptedDialogs::save(const SaveDialogOptions& options) {
  Json answer = next({{"kind", "save"},
                      {"options",
                       {{"title", optional_json(options.title)},
                        {"defaultPath", optional_json(options.default_path)},
                        {"filters", filters_json(options.filters)}}}});
  if (answer.is_null()) return std::nullopt;
  // A list of one path is accepted in place of the path. A longer or empty list stays a list and
  // is refused by the next check.
  if (answer.is_array() && answer.size() == 1) answer = answer[0];
  if (!answer.is_string()) throw CommandError("scripted save answer must be a path or null");
  return answer.get<std::string>();
}

// Both handlers share ownership of the provider and the picked paths, which therefore live at
// least as long as the registered commands.
void register_dialog_commands(CommandRegistry& registry, std::shared_ptr<DialogProvider> provider,
                              std::shared_ptr<PickedPaths> picked) {
  registry.add({"dialog.open", Execution::Worker, [provider, picked](const Json& args) -> Json {
                  OpenDialogOptions options;
                  options.title = optional_string(args, "title");
                  options.default_path = optional_string(args, "defaultPath");
                  options.filters = read_filters(args);
                  options.multiple = optional_bool(args, "multiple", false);
                  options.directory = optional_bool(args, "directory", false);
                  auto chosen = provider->open(options);
                  // An empty choice is answered like a cancelled one, which also makes front()
                  // below valid.
                  if (!chosen || chosen->empty()) return nullptr;
                  for (const std::string& path : *chosen) picked->add(path);
                  // The shape follows the request, not the number of paths: with multiple set, one
                  // chosen file still comes back as a list, otherwise as a plain string.
                  if (options.multiple) return *chosen;
                  return chosen->front();
                }});
  registry.add({"dialog.save", Execution::Worker, [provider, picked](const Json& args) -> Json {
                  SaveDialogOptions options;
                  options.title = optional_string(args, "title");
                  options.default_path = optional_string(args, "defaultPath");
                  options.filters = read_filters(args);
                  auto chosen = provider->save(options);
                  if (!chosen) return nullptr;
                  // A cancelled save has returned by now, so nothing is recorded for it.
                  picked->add(*chosen);
                  return *chosen;
                }});
}

}  // namespace brenvale
