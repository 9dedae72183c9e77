/*
 * Shows GTK file choosers for callers on other threads, which block until the user answers. A
 * request waits in `asked` until a task on the main thread takes it out and moves its promise to
 * `open`; the chooser's response then fulfils the promise and wakes the caller. At exit cancel_all
 * answers whatever is in either list and refuses later requests. Each promise must be answered
 * once only, so whoever takes it out of a list is the one who answers it.
 */
#include "platform/file_panels.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <future>
#include <list>
#include <mutex>

#include "platform/glib_handles.h"
#include "platform/main_thread.h"

namespace brenvale::platform {

namespace {

namespace fs = std::filesystem;

// One of three outcomes: failed with an error text, chosen paths, or neither. A
// default-constructed Answer therefore means cancelled, which the response handler and cancel_all
// rely on.
struct Answer {
  bool failed = false;
  std::string error;
  std::optional<std::vector<std::string>> paths;  // none: cancelled
};

struct PanelRequest {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
  bool multiple = false;
};

// GTK answers a panel it could not show through the desktop portal with
// "delete event" at once; without the portal that answer is the user
// closing the panel.
bool portal_in_use() {
  const char* use_portal = g_getenv("GTK_USE_PORTAL");
  return (use_portal != nullptr && use_portal[0] == '1') ||
         g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS);
}

}  // namespace

// Held by shared pointer because posted tasks keep using it after the call that posted them,
// independently of the FilePanels object.
struct FilePanels::State {
  std::shared_ptr<WindowSlot> window;
  // Panels on screen, main thread only.
  struct Open {
    GtkFileChooserNative* dialog = nullptr;
    std::promise<Answer> answer;
  };
  std::list<Open> open;
  // Panels asked for and not shown yet, and whether the loop has ended (no
  // panel is shown after that); any thread, under the mutex.
  std::mutex mutex;
  std::list<std::shared_ptr<std::promise<Answer>>> asked;
  bool closed = false;

  // Whether an asked-for panel is still to be shown (else cancel_all has answered it).
  bool take_asked(const std::shared_ptr<std::promise<Answer>>& which) {
    // Finding and erasing happen under one lock, so the task and cancel_all cannot both claim a
    // promise; a second set_value would throw.
    std::lock_guard lock(mutex);
    for (auto it = asked.begin(); it != asked.end(); ++it) {
      if (*it != which) continue;
      asked.erase(it);
      return true;
    }
    return false;
  }
};

// Builds a glob that ignores letter case, since GTK's patterns are case-sensitive: "csv" becomes
// "*.[cC][sS][vV]". A lone "*" matches names without a dot too.
std::string extension_pattern(const std::string& extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  // Unsigned, because std::isalpha is undefined for negative char values.
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '[' || c == ']' || c == '*' || c == '?') {
      // In brackets a wildcard stands for itself: "a?" gives "*.[aA][?]".
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

namespace {

// An existing directory becomes the start folder. Otherwise the path is split: for
// /data/report.csv the chooser starts in /data if that exists, then a save panel proposes
// report.csv, while an open panel selects the file only if it is there. A bare report.csv has no
// parent, so the start folder is left to GTK.
void apply_default_path(GtkFileChooser* chooser, const PanelRequest& request) {
  if (!request.default_path || request.default_path->empty()) return;
  const fs::path path(*request.default_path);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (path.has_parent_path() && fs::is_directory(path.parent_path(), ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  }
  if (request.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    // A save name need not exist yet, so it is set as text and not as a selected file.
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (fs::exists(path, ec)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser sinks it
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& extension : f.extensions) {
      gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item != nullptr; item = item->next) {
    // The caller owns both the strings and the list: each string is freed here, the list nodes
    // after the loop.
    GCharPtr name(static_cast<gchar*>(item->data));
    if (name) paths.emplace_back(name.get());
  }
  g_slist_free(files);
  return paths;
}

// Main thread only. Returns as soon as the panel is on screen; the promise moves into the `open`
// list and is answered by the response handler.
void show_panel(const std::shared_ptr<FilePanels::State>& state, const PanelRequest& request,
                std::promise<Answer> answer) {
  const bool save = request.action == GTK_FILE_CHOOSER_ACTION_SAVE;
  const char* title = request.title ? request.title->c_str() : (save ? "Save File" : "Open File");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title, state->window->get(), request.action, save ? "_Save" : "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, request.multiple);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, request.filters);
  apply_default_path(chooser, request);

  // Listed before the dialog is shown, because the response handler looks the dialog up here and
  // ignores one it cannot find.
  auto& entry = state->open.emplace_back();
  entry.dialog = dialog;
  entry.answer = std::move(answer);
  struct Context {
    // Weak, so that a dialog's closure does not keep the state alive; a response that comes after
    // the state is gone does nothing.
    std::weak_ptr<FilePanels::State> state;
    GtkFileChooserNative* dialog;
  };
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, gint response, gpointer data) {
        auto* context = static_cast<Context*>(data);
        auto state = context->state.lock();
        if (!state) return;
        for (auto it = state->open.begin(); it != state->open.end(); ++it) {
          if (it->dialog != context->dialog) continue;
          // Responses other than the two below, such as Cancel, leave this as it is: cancelled.
          Answer result;
          if (response == GTK_RESPONSE_ACCEPT) {
            result.paths = chosen_paths(GTK_FILE_CHOOSER(native));
          } else if (response == GTK_RESPONSE_DELETE_EVENT && portal_in_use()) {
            result.failed = true;
            result.error = "the file panel could not be shown (the desktop portal did not answer)";
          }
          // Wakes the thread waiting in ask(). The answer is complete by then, so the entry and
          // its promise can go.
          it->answer.set_value(std::move(result));
          state->open.erase(it);
          // Released after the signal has returned.
          g_idle_add_full(
              G_PRIORITY_DEFAULT_IDLE,
              [](gpointer d) -> gboolean {
                g_object_unref(d);
                return G_SOURCE_REMOVE;
              },
              native, nullptr);
          return;
        }
      }),
      new Context{state, dialog},
      +[](gpointer data, GClosure*) { delete static_cast<Context*>(data); }, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Blocks until the panel is answered, so it must not run on the main thread, which has to show the
// panel and deliver its response. Returns no value for a cancelled panel and throws CommandError
// for a failed one.
std::optional<std::vector<std::string>> ask(const std::shared_ptr<FilePanels::State>& state,
                                            PanelRequest request) {
  // std::function needs a copyable task, hence the shared promise.
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  {
    std::lock_guard lock(state->mutex);
    // The loop has ended: nothing would show the panel, and the user can no longer answer it.
    if (state->closed) return std::nullopt;
    // Added under the same lock that checked `closed`: a request is either refused above or in the
    // list when cancel_all swaps it out.
    state->asked.push_back(promise);
  }
  post_to_main([state, request = std::move(request), promise] {
    if (!state->take_asked(promise)) return;  // answered as cancelled at exit
    // The window may have gone between the request and this task; the caller gets an error instead
    // of a panel without a parent.
    if (state->window->get() == nullptr) {
      promise->set_value({true, "the file panel needs the application window", std::nullopt});
      return;
    }
    // Moving the promise out keeps its link to the future that ask() waits on.
    show_panel(state, request, std::move(*promise));
  });
  Answer answer = future.get();
  if (answer.failed) throw CommandError(answer.error);
  return answer.paths;
}

}  // namespace

FilePanels::FilePanels(std::shared_ptr<WindowSlot> window) : state_(std::make_shared<State>()) {
  state_->window = std::move(window);
}

FilePanels::~FilePanels() = default;

// No value means cancelled. With `directory` set the panel picks folders instead of files.
std::optional<std::vector<std::string>> FilePanels::open(const OpenDialogOptions& options) {
  return ask(state_, {options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                        : GTK_FILE_CHOOSER_ACTION_OPEN,
                      options.title, options.default_path, options.filters, options.multiple});
}

std::optional<std::string> FilePanels::save(const SaveDialogOptions& options) {
  auto paths = ask(state_, {GTK_FILE_CHOOSER_ACTION_SAVE, options.title, options.default_path,
                            options.filters, false});
  // An accepted panel can still yield no usable local path; that is treated like a cancelled one.
  if (!paths || paths->empty()) return std::nullopt;
  return paths->front();
}

// Main thread only, as it touches `open` and destroys GTK dialogs. Callers blocked in ask() return
// with no value.
void FilePanels::cancel_all() {
  std::list<std::shared_ptr<std::promise<Answer>>> asked;
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    // Once swapped out, a request is no longer found by its posted task, which then returns
    // without showing a panel.
    asked.swap(state_->asked);
  }
  for (auto& promise : asked) promise->set_value({});
  // Emptied before any dialog is destroyed, so a response arriving during the teardown finds no
  // entry and cannot answer a promise again.
  auto open = std::move(state_->open);
  state_->open.clear();
  for (auto& entry : open) {
    entry.answer.set_value({});
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(entry.dialog));
    // Destroying a native dialog hides it but does not release the reference from its creation;
    // that is dropped here.
    g_object_unref(entry.dialog);
  }
}

}  // namespace brenvale::platform
