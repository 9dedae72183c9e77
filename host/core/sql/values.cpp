/*
 * Carries JSON values into a prepared statement's parameters and turns its current row back into
 * JSON. Binding walks SQLite's parameter indexes, maps each to a 1-based place in the value list
 * and picks the SQLite type from the JSON type; decoding goes the other way, by the storage class
 * of each column. Stepping the statement is left to the caller, who binds before the step and
 * decodes while a row is current.
 */
#include "core/sql/values.h"

#include <charconv>
#include <string>

#include "core/fs/utf8.h"

namespace brenvale::sql {

namespace {

// The value number a parameter stands for (1-based).
std::size_t parameter_number(sqlite3_stmt* stmt, int index) {
  // SQLite hands out indexes to "$n" names in order of first appearance, so the index is not the
  // number: in "VALUES ($2, $1)" index 1 is named "$2" and takes the second value.
  const char* name = sqlite3_bind_parameter_name(stmt, index);
  if (name == nullptr) return static_cast<std::size_t>(index);  // plain "?"
  std::string_view text(name);
  std::size_t number = 0;
  if (text.size() > 1 && (text[0] == '$' || text[0] == '?')) {
    const auto digits = text.substr(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The digits must run to the end of the name and give at least 1, so "$1a", "$0" and ":id" all
    // end in the error below.
    if (ec == std::errc() && end == digits.data() + digits.size() && number > 0) return number;
  }
  throw SqlError("unsupported parameter " + std::string(text) +
                 ": parameters are numbered $1 to $n");
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) throw SqlError(database_error_text(db));
}

void bind_one(const Statement& statement, int index, const Json& value) {
  sqlite3_stmt* stmt = statement.get();
  if (value.is_null()) {
    check(statement.db(), sqlite3_bind_null(stmt, index));
  } else if (value.is_number()) {
    // A whole number takes this path too: 5 is bound as 5.0, which a column of INTEGER affinity
    // stores as 5 again.
    check(statement.db(), sqlite3_bind_double(stmt, index, value.get<double>()));
  } else {
    const std::string text = value.is_string() ? value.get_ref<const std::string&>() : value.dump();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; `text` is gone at the end of
    // this branch, before the statement runs.
    check(statement.db(), sqlite3_bind_text64(stmt, index, text.data(), text.size(),
                                              SQLITE_TRANSIENT, SQLITE_UTF8));
  }
}

Json decode_column(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT: {
      // The text is fetched before its byte count, because fetching may convert the value to UTF-8
      // and the count must be that of the converted form.
      const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      std::string text(data == nullptr ? "" : data,
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
      // The answer travels as JSON, which cannot carry broken UTF-8.
      if (!is_valid_utf8(text)) {
        throw SqlError(std::string("column ") + sqlite3_column_name(stmt, column) +
                       " holds text that is not valid UTF-8");
      }
      return text;
    }
    case SQLITE_BLOB: {
      // Read as unsigned so that each byte becomes a number from 0 to 255: x'01FF' gives [1, 255].
      const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
      Json bytes = Json::array();
      for (std::size_t i = 0; i < size; ++i) bytes.push_back(data[i]);
      return bytes;
    }
    default:
      return nullptr;
  }
}

}  // namespace

void bind_values(Statement& statement, const Json& values) {
  if (!values.is_array()) throw SqlError("invalid args `values`: expected a list");
  sqlite3_stmt* stmt = statement.get();
  const int count = sqlite3_bind_parameter_count(stmt);
  // Only the parameters are walked, so surplus values are ignored. Parameter indexes start at 1,
  // unlike column indexes.
  for (int index = 1; index <= count; ++index) {
    const std::size_t number = parameter_number(stmt, index);
    if (number > values.size()) {
      throw SqlError("parameter $" + std::to_string(number) +
                     " has no value: " + std::to_string(values.size()) + " given");
    }
    bind_one(statement, index, values[number - 1]);
  }
}

Json decode_row(const Statement& statement) {
  sqlite3_stmt* stmt = statement.get();
  Json row = Json::object();
  const int columns = sqlite3_column_count(stmt);
  for (int column = 0; column < columns; ++column) {
    const char* name = sqlite3_column_name(stmt, column);
    row[name == nullptr ? std::string() : std::string(name)] = decode_column(stmt, column);
  }
  return row;
}

}  // namespace brenvale::sql
