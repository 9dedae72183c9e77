// The test build's file panels: answers come from a queue that the tests
// fill through a file, since a test cannot click a real panel. Every
// request is written beside it for the test to read.
//
//   <dir>/answers.json   a JSON list of answers (a path, a list of paths, or
//                        null for a cancel); each panel takes the first
//   <dir>/requests.json  every panel asked for, as ScriptedDialogs records it
//
// The shipped binary never uses this: it always shows the real panel.
#pragma once

#include <filesystem>
#include <mutex>

#include "core/dialogs/dialog_service.h"

namespace brenvale::platform {

class ScriptedFileDialogs : public DialogProvider {
 public:
  explicit ScriptedFileDialogs(std::filesystem::path dir);

  std::optional<std::vector<std::string>> open(const OpenDialogOptions& options) override;
  std::optional<std::string> save(const SaveDialogOptions& options) override;

 private:
  void take_new_answers();
  void write_requests();
  // Takes the answers the test added, answers one panel through `ask` and
  // writes out every request, also when `ask` throws.
  template <typename Ask>
  auto answer(Ask ask);

  std::filesystem::path dir_;
  std::mutex mutex_;
  ScriptedDialogs queue_;
};

}  // namespace brenvale::platform
