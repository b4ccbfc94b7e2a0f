/*
 * Maps SQLite result codes to registry error codes and runs prepared statements. A Statement
 * finalises any earlier handle before it prepares again. Each StatementUse binds parameters, keeps
 * the first failed bind and reports it from step() instead of running the statement. Column reads
 * return views into SQLite's memory, which stay valid only until the next step or reset.
 */
#include "platform/registry/sqlite_statement.h"

namespace platform::registry {

bool is_transient(int result) {
  switch (result) {
    case SQLITE_BUSY_RECOVERY:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

LONG error_of_sqlite(int result) {
  // A read-only connection's passing states share SQLITE_READONLY's primary code, but nothing
  // was refused: the store cannot be read just now.
  if (is_transient(result)) return ERROR_REGISTRY_IO_FAILED;
  // Only the low byte, the primary code, is compared here, so any extended code not caught as
  // transient falls under its primary case.
  switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_TOOBIG:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

int Statement::prepare(sqlite3* database, std::string_view sql) {
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  return sqlite3_prepare_v3(database, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                            &statement_, nullptr);
}

StatementUse& StatementUse::bind(int index, std::int64_t number) {
  const int result = sqlite3_bind_int64(statement_, index, number);
  // Only the first failing bind is kept: later binds still run, but they cannot hide it.
  if (bind_result_ == SQLITE_OK) bind_result_ = result;
  return *this;
}

StatementUse& StatementUse::bind(int index, std::string_view bytes) {
  // A zero-length blob must still be a blob, not NULL: bind a non-null pointer. SQLite keeps its
  // own copy, so the bytes may be a temporary.
  static constexpr char kNothing = 0;
  const int result = sqlite3_bind_blob64(
      statement_, index, bytes.empty() ? &kNothing : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  if (bind_result_ == SQLITE_OK) bind_result_ = result;
  return *this;
}

StatementUse& StatementUse::bind(int index, std::span<const BYTE> bytes) {
  return bind(index, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int StatementUse::step() {
  // A failed bind stops the statement from running with NULL where that parameter should be.
  if (bind_result_ != SQLITE_OK) return bind_result_;
  return sqlite3_step(statement_);
}

std::string_view StatementUse::text(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  // sqlite3_column_blob returns a null pointer both for NULL and for a zero-length blob, so both
  // give an empty view.
  if (data == nullptr) return {};
  return {static_cast<const char*>(data), std::size_t(size)};
}

std::span<const BYTE> StatementUse::bytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr) return {};
  return {static_cast<const BYTE*>(data), std::size_t(size)};
}

}  // namespace platform::registry
