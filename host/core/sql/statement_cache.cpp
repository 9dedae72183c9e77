/*
 * Keeps prepared statements in a list ordered by last use, with an index by text into it.
 */
#include "core/sql/statement_cache.h"

namespace brenvale::sql {

Statement* StatementCache::find(std::string_view text) {
  const auto it = index_.find(text);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node itself, so the iterator held by the index stays valid.
  entries_.splice(entries_.begin(), entries_, it->second);
  return &it->second->statement;
}

void StatementCache::keep(std::string_view text, Statement statement) {
  if (text.size() > kMaxTextSize || index_.count(text) > 0) return;
  if (entries_.size() >= kCapacity) {
    // The index entry goes first, since its key views the text that pop_back destroys.
    index_.erase(entries_.back().text);
    entries_.pop_back();
  }
  entries_.push_front(Entry{std::string(text), std::move(statement)});
  index_.emplace(entries_.front().text, entries_.begin());
}

}  // namespace brenvale::sql
