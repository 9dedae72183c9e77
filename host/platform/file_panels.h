// The system's open and save panels (GtkFileChooserNative) with named
// extension filters. Asked for on a worker thread; the panel lives on the
// main thread and the worker waits for the user's answer.
#pragma once

#include <memory>

#include "core/dialogs/dialog_service.h"
#include "platform/window_slot.h"

namespace brenvale::platform {

class FilePanels : public DialogProvider {
 public:
  explicit FilePanels(std::shared_ptr<WindowSlot> window);
  ~FilePanels() override;

  std::optional<std::vector<std::string>> open(const OpenDialogOptions& options) override;
  std::optional<std::string> save(const SaveDialogOptions& options) override;

  // Answers every panel still open, or asked for and not shown yet, as
  // cancelled, and every later one at once, so no worker waits past the end
  // of the event loop. Main thread.
  void cancel_all();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// A filter pattern that matches the extension in any letter case
// ("csv" -> "*.[cC][sS][vV]"); "*" matches every file.
std::string extension_pattern(const std::string& extension);

}  // namespace brenvale::platform
