// Small owners for SQLite handles: a prepared statement that is reset after each use, and the
// mapping of SQLite's result codes to the registry's error codes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/registry/registry_api.h"

namespace platform::registry {

// ERROR_SUCCESS for SQLITE_OK/ROW/DONE; out of memory, refused writes and everything else
// (corruption, I/O, a file that is no database, a store busy beyond the timeout, a passing state
// such as a log being recovered) as the registry reports them.
LONG error_of_sqlite(int result);

// Whether an extended result code names a state that passes by itself: another connection
// recovering the log or rolling back, an index a read-only connection cannot use yet. Such a
// state is waited out and never reported as a refusal.
bool is_transient(int result);

class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int prepare(sqlite3* database, std::string_view sql);
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// One use of a prepared statement: binds by position, steps, and resets it when done, so every
// value reaches SQL only as a bound parameter.
class StatementUse {
 public:
  explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  StatementUse& bind(int index, std::int64_t number);
  StatementUse& bind(int index, std::string_view bytes);  // as a blob: any byte is kept
  StatementUse& bind(int index, std::span<const BYTE> bytes);

  // SQLITE_ROW, SQLITE_DONE or an error; an error in binding is reported here.
  int step();

  std::int64_t number(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string_view text(int column) const;
  std::span<const BYTE> bytes(int column) const;

 private:
  sqlite3_stmt* statement_;
  int bind_result_ = SQLITE_OK;
};

}  // namespace platform::registry
