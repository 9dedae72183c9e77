/*
 * Passes the page's open and reveal requests through the scope guard before they reach the
 * launcher. Both handlers share one opener and one guard, so a check that throws ends the request
 * before the opener is called. The recording launcher keeps its two lists under one mutex, which
 * its reader takes too.
 */
#include "core/opener/opener_service.h"

namespace brenvale {

void RecordingOpener::open_url(const std::string& url, const std::optional<std::string>&) {
  std::lock_guard lock(mutex_);
  urls_.push_back(url);
}

void RecordingOpener::reveal(const std::vector<std::filesystem::path>& paths) {
  std::lock_guard lock(mutex_);
  for (const auto& p : paths) revealed_.push_back(p.native());
}

Json RecordingOpener::recorded() const {
  std::lock_guard lock(mutex_);
  return {{"urls", urls_}, {"revealed", revealed_}};
}

void register_opener_commands(CommandRegistry& registry, std::shared_ptr<UrlOpener> opener,
                              std::shared_ptr<const ScopeGuard> scopes) {
  registry.add({"opener.openUrl", Execution::Worker, [opener, scopes](const Json& args) -> Json {
                  std::string url = require_string(args, "url");
                  scopes->require_openable_url(url);
                  opener->open_url(url, optional_string(args, "with"));
                  return nullptr;
                }});
  registry.add(
      {"opener.revealItemInDir", Execution::Worker, [opener, scopes](const Json& args) -> Json {
         std::vector<std::string> raw;
         // `paths` wins when both keys are given, and `path` is then not read.
         if (args.is_object() && args.contains("paths")) {
           for (const Json& p : require_array(args, "paths")) {
             if (!p.is_string()) throw CommandError("invalid args `paths`: expected strings");
             raw.push_back(p.get<std::string>());
           }
         } else {
           raw.push_back(require_string(args, "path"));
         }
         std::vector<std::filesystem::path> paths;
         // The whole list is checked before the first item is shown, so one throwing path leaves
         // nothing revealed. The opener gets the paths the guard returned, not the raw text.
         for (const std::string& p : raw) paths.push_back(scopes->require_revealable_path(p));
         if (!paths.empty()) opener->reveal(paths);
         return nullptr;
       }});
}

}  // namespace brenvale
