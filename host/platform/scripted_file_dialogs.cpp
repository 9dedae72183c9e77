/*
 * Answers file panels from a queue that a file refills. Both `open` and `save` go through
 * `answer`, which under one lock takes new answers, asks the queue and writes the requests out.
 */
#include "platform/scripted_file_dialogs.h"

#include "core/fs/atomic_write.h"
#include "core/fs/read_file.h"

namespace brenvale::platform {

ScriptedFileDialogs::ScriptedFileDialogs(std::filesystem::path dir) : dir_(std::move(dir)) {}

void ScriptedFileDialogs::take_new_answers() {
  const auto path = dir_ / "answers.json";
  auto text = read_whole_file(path);
  if (!text) return;
  // Malformed text does not throw here; it gives a discarded value, which the list check refuses.
  Json answers = Json::parse(*text, nullptr, false);
  if (!answers.is_array()) throw CommandError("scripted dialog answers are not a JSON list");
  for (auto& answer : answers) queue_.push(std::move(answer));
  // Emptied so that the next panel does not queue these answers again.
  write_file_atomically(path, "[]");
}

void ScriptedFileDialogs::write_requests() {
  write_file_atomically(dir_ / "requests.json", queue_.requests().dump(2));
}

template <typename Ask>
auto ScriptedFileDialogs::answer(Ask ask) {
  std::lock_guard lock(mutex_);
  take_new_answers();
  // Destroyed before `lock`, so the write still happens under the mutex.
  struct Flush {
    ScriptedFileDialogs* self;
    ~Flush() { self->write_requests(); }
  } flush{this};
  return ask();
}

std::optional<std::vector<std::string>> ScriptedFileDialogs::open(
    const OpenDialogOptions& options) {
  return answer([&] { return queue_.open(options); });
}

std::optional<std::string> ScriptedFileDialogs::save(const SaveDialogOptions& options) {
  return answer([&] { return queue_.save(options); });
}

}  // namespace brenvale::platform
