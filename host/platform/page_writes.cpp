#include "platform/page_writes.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/glib_handles.h"
#include "platform/quit_request.h"

namespace brenvale::platform {

namespace {

// The hooks the page installs on its window; a page without them (an error
// screen, a page still loading) has nothing to settle.
constexpr const char* kSettlePendingWrites =
    "const settle = window.brenvaleWritesSettled;"
    "if (typeof settle === 'function') await settle();"
    "return true;";
constexpr const char* kWritesOnTheirWay =
    "const pending = window.brenvaleWritesOnTheirWay;"
    "return typeof pending === 'function' ? JSON.stringify(pending()) : null;";

// How long the page may take to say what is still on its way: it answers
// in milliseconds, but on a loaded machine (a logout) it can take far longer.
constexpr std::chrono::milliseconds kAskBound{2000};

// One call of a page function, answered or not; it may outlive the wait.
struct PageCall {
  bool answered = false;
  std::string json;  // the answer as JSON text, when it is a text
  // Why the call failed, when it did: the function threw, the page went, or
  // the promise it returned was collected unsettled (WebKit then fails the
  // call, as nothing could settle it any more).
  std::optional<std::string> failure;
  GObjectRef<GCancellable> cancellable = GObjectRef<GCancellable>::adopt(g_cancellable_new());

  static std::shared_ptr<PageCall> start(WebKitWebView* view, const char* body) {
    auto call = std::make_shared<PageCall>();
    webkit_web_view_call_async_javascript_function(view, body, -1, nullptr, nullptr, nullptr,
                                                   call->cancellable.get(), on_answer,
                                                   new std::shared_ptr<PageCall>(call));
    return call;
  }

  static void on_answer(GObject* view, GAsyncResult* result, gpointer data) {
    // The callback owns one reference to the call.
    std::unique_ptr<std::shared_ptr<PageCall>> call(static_cast<std::shared_ptr<PageCall>*>(data));
    GError* raw = nullptr;
    auto value = GObjectRef<JSCValue>::adopt(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw));
    GErrorPtr error(raw);
    if (error) (*call)->failure = error->message != nullptr ? error->message : "unknown error";
    if (value && jsc_value_is_string(value.get())) {
      GCharPtr text(jsc_value_to_string(value.get()));
      if (text) (*call)->json = text.get();
    }
    (*call)->answered = true;
  }
};

// A one-shot timer on the main loop that sets a flag.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds after)
      : source_(g_timeout_add(static_cast<guint>(after.count()), &Deadline::fire, this)) {}
  ~Deadline() {
    if (!passed_) g_source_remove(source_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  bool passed() const { return passed_; }

 private:
  static gboolean fire(gpointer self) {
    static_cast<Deadline*>(self)->passed_ = true;
    return G_SOURCE_REMOVE;
  }
  guint source_;
  bool passed_ = false;
};

void run_loop_until(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

enum class Choice { None, Wait, QuitAnyway };

// "Changes are still being saved": Wait or Quit anyway. Closes by itself,
// answering None, once the writes have settled or a stop signal has come.
Choice ask_whether_to_wait(GtkWindow* parent, const PageCall& settle) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_NONE, "Changes are still being saved");
  gtk_window_set_title(GTK_WINDOW(dialog), "Changes are still being saved");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      "Brenvale is still storing your latest changes. If you quit now, they may be lost.");
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Quit anyway", GTK_RESPONSE_REJECT);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Wait", GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  Choice choice = Choice::None;
  const gulong handler = g_signal_connect(
      dialog, "response", G_CALLBACK(+[](GtkDialog*, gint response, gpointer data) {
        // Escape and the dialog's close button keep waiting: the safe answer.
        *static_cast<Choice*>(data) =
            response == GTK_RESPONSE_REJECT ? Choice::QuitAnyway : Choice::Wait;
      }),
      &choice);
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
  run_loop_until([&] { return choice != Choice::None || settle.answered || quit_insisted(); });
  g_signal_handler_disconnect(dialog, handler);
  gtk_widget_destroy(dialog);
  return choice;
}

// What the page still has on its way, for the log.
std::string writes_on_their_way(WebKitWebView* view) {
  auto call = PageCall::start(view, kWritesOnTheirWay);
  Deadline deadline(kAskBound);
  run_loop_until([&] { return call->answered || deadline.passed(); });
  if (!call->answered) g_cancellable_cancel(call->cancellable.get());
  const auto list = nlohmann::json::parse(call->json, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return "the page did not say which";
  if (list.empty()) return "none sent yet, only queued ones";
  std::string text;
  for (const auto& item : list) {
    if (!text.empty()) text += ", ";
    text += item.is_string() ? item.get<std::string>() : item.dump();
  }
  return text;
}

}  // namespace

void settle_page_writes(WebKitWebView* view, GtkWindow* ask_in, std::chrono::milliseconds bound) {
  auto settle = PageCall::start(view, kSettlePendingWrites);
  std::string why;
  for (;;) {
    {
      Deadline deadline(bound);
      run_loop_until([&] { return settle->answered || deadline.passed() || quit_insisted(); });
    }
    if (!settle->answered) {
      if (ask_in == nullptr || quit_insisted()) {
        why = "stopped before the page's writes were stored";
        break;
      }
      const Choice choice = ask_whether_to_wait(ask_in, *settle);
      if (!settle->answered) {
        if (choice == Choice::Wait) continue;
        why = choice == Choice::QuitAnyway ? "quit anyway before the page's writes were stored"
                                           : "stopped before the page's writes were stored";
        break;
      }
    }
    if (!settle->failure) return;
    // A failed call is no answer that the writes were stored; and as nothing
    // can settle it any more, waiting ends.
    why = "the page could not say whether its writes were stored (" + *settle->failure + ")";
    break;
  }
  std::fprintf(stderr, "brenvale: %s; not waited for: %s\n", why.c_str(),
               writes_on_their_way(view).c_str());
  g_cancellable_cancel(settle->cancellable.get());
}

}  // namespace brenvale::platform
