// The prepared statements of one connection, kept by their text so that the
// page's frequent statements (an edit, a one-row read) are compiled once.
// Compiling a short statement costs as much as running it. SQLite compiles a
// kept statement again by itself when the schema has changed since.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <string_view>

#include "core/sql/sqlite.h"

namespace brenvale::sql {

class StatementCache {
 public:
  // The most statements kept; the least recently used goes first.
  static constexpr std::size_t kCapacity = 64;
  // Longer texts are generated for one bulk action and seldom come again.
  static constexpr std::size_t kMaxTextSize = 8 * 1024;

  StatementCache() = default;
  StatementCache(StatementCache&&) = default;
  StatementCache& operator=(StatementCache&&) = default;

  // The statement kept for exactly this text, or null.
  Statement* find(std::string_view text);
  // Keeps the statement of a text that holds it alone.
  void keep(std::string_view text, Statement statement);

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    Statement statement;
  };
  std::list<Entry> entries_;  // most recently used first
  // Keys view the entries' own texts, which stay put while the entry lives.
  std::map<std::string_view, std::list<Entry>::iterator, std::less<>> index_;
};

}  // namespace brenvale::sql
