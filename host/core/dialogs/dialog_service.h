// The dialog service: the system's open and save panels, behind a provider
// that the platform supplies (GTK panels in the app, a scripted queue in the
// dev host and test builds). Every chosen path is allowed to the file
// service for the rest of the run.
//
//   dialog.open {multiple?, directory?, filters?, defaultPath?, title?}
//       -> the chosen path (a list with multiple), or null when cancelled
//   dialog.save {defaultPath?, filters?, title?} -> the chosen path or null
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/command.h"
#include "core/permissions/scope_guard.h"

namespace brenvale {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct OpenDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
};

struct SaveDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
};

// Called on a worker thread; a provider that must show its panel on the UI
// thread waits for it there. Nothing means the user cancelled. Throws
// CommandError when the panel could not be shown.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual std::optional<std::vector<std::string>> open(const OpenDialogOptions& options) = 0;
  virtual std::optional<std::string> save(const SaveDialogOptions& options) = 0;
};

// Answers panels from a queue that tests fill. Each answer is a path, a
// list of paths, or null (cancel); an empty queue is an error, so a test
// that forgot to script a panel fails loudly instead of seeing a cancel.
class ScriptedDialogs : public DialogProvider {
 public:
  void push(Json answer);
  // Every panel asked for so far: {"kind": "open"|"save", "options": {...}}.
  Json requests() const;

  std::optional<std::vector<std::string>> open(const OpenDialogOptions& options) override;
  std::optional<std::string> save(const SaveDialogOptions& options) override;

 private:
  Json next(Json request);

  mutable std::mutex mutex_;
  std::deque<Json> answers_;
  Json requests_ = Json::array();
};

void register_dialog_commands(CommandRegistry& registry, std::shared_ptr<DialogProvider> provider,
                              std::shared_ptr<PickedPaths> picked);

}  // namespace brenvale
