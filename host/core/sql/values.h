// How the page's JSON values meet SQLite: binding parameters "$1".."$n" and
// decoding result rows by storage class.
#pragma once

#include "core/bridge/command.h"
#include "core/sql/sqlite.h"

namespace brenvale::sql {

// Binds `values` (a JSON list) to the statement's parameters. "$n" (or "?n")
// takes the n-th value counting from 1, wherever and however often it stands;
// a plain "?" takes the value at its own position. Numbers bind as REAL,
// null as NULL, texts as TEXT, booleans, lists and objects as their compact
// JSON text. A parameter without a value, or one with a name, is an error.
void bind_values(Statement& statement, const Json& values);

// The current row as an object keyed by column name, in column order; a later
// column with the name of an earlier one replaces its value. NULL -> null,
// INTEGER -> whole number, REAL -> number, TEXT -> text, BLOB -> list of bytes.
Json decode_row(const Statement& statement);

}  // namespace brenvale::sql
