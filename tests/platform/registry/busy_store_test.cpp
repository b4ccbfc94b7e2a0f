// Faults where they happen: another process holding the write lock, and SQLite's failures as
// the registry reports them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/sqlite_statement.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::TempRegistry;

// Each test starts from a registry on store files in the temporary directory, with Held\v already
// set to "before", so reads and refused writes can be checked against a known value.
class BusyStoreTest : public TempRegistry {
 protected:
  void SetUp() override {
    TempRegistry::SetUp();
    StoreLocations locations = StoreLocations::in_directory(directory());
    // A short wait keeps the failing-write test fast: with the lock held elsewhere, each write
    // waits only about this long before it fails.
    locations.busy_timeout = std::chrono::milliseconds(50);
    registry_ = std::make_unique<Registry>(locations);
    ASSERT_EQ(registry_->set_string(Root::local_machine, "Held", "v", "before"), ERROR_SUCCESS);
  }
  void TearDown() override {
    // holder_ stays null in tests that never take the lock; closing it ends any transaction it
    // still holds, before the registry is dropped.
    if (holder_) sqlite3_close(holder_);
    registry_.reset();
    TempRegistry::TearDown();
  }

  // Another connection, as another process of the store's owner would have, takes the write lock
  // and keeps it.
  void hold_write_lock() {
    // Opens the file that holds the local-machine store, so the lock below covers the key Held
    // written in SetUp.
    ASSERT_EQ(sqlite3_open(private_machine_file().c_str(), &holder_), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without writing anything: other connections can
    // still read, but a writer gets SQLITE_BUSY.
    ASSERT_EQ(sqlite3_exec(holder_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void release_write_lock() {
    ASSERT_EQ(sqlite3_exec(holder_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  }

  std::unique_ptr<Registry> registry_;
  sqlite3* holder_ = nullptr;
};

// Reads don't need the write lock, so the value written in SetUp comes back while the other
// connection holds it.
TEST_F(BusyStoreTest, ReadsGoOnWhileAnotherWriterHoldsTheStore) {
  hold_write_lock();
  std::string text;
  EXPECT_EQ(registry_->query_string(Root::local_machine, "Held", "v", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "before");
}

// Both a value write and a key creation are refused with ERROR_REGISTRY_IO_FAILED, the code
// SQLITE_BUSY maps to below; after the release, the old value and the absent key show nothing was
// half-written, and the same write then succeeds.
TEST_F(BusyStoreTest, AWriteThatCannotGetTheStoreFailsAndChangesNothing) {
  hold_write_lock();
  EXPECT_EQ(registry_->set_string(Root::local_machine, "Held", "v", "after"),
            ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(registry_->create_key(Root::local_machine, "Held\\New"), ERROR_REGISTRY_IO_FAILED);
  release_write_lock();
  std::string text;
  EXPECT_EQ(registry_->query_string(Root::local_machine, "Held", "v", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "before");
  EXPECT_EQ(registry_->key_exists(Root::local_machine, "Held\\New"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry_->set_string(Root::local_machine, "Held", "v", "after"), ERROR_SUCCESS);
}

// One row of the table: a SQLite result code and the registry error error_of_sqlite must turn it
// into.
struct SqliteErrorCase {
  int sqlite_result;
  LONG registry_error;
};

// Lets gtest print a failing case as SQLite's own message and the number, e.g. "database is locked
// (5)" for SQLITE_BUSY.
void PrintTo(const SqliteErrorCase& case_, std::ostream* out) {
  *out << sqlite3_errstr(case_.sqlite_result) << " (" << case_.sqlite_result << ")";
}

class SqliteErrorTest : public ::testing::TestWithParam<SqliteErrorCase> {};

TEST_P(SqliteErrorTest, MapsToTheRegistrysCode) {
  EXPECT_EQ(error_of_sqlite(GetParam().sqlite_result), GetParam().registry_error);
}

// Extended codes are listed on their own: SQLITE_READONLY_DBMOVED maps to access denied like plain
// SQLITE_READONLY, but RECOVERY, CANTINIT and CANTLOCK, also read-only codes, map to the I/O
// failure, so the mapping cannot go by the primary code alone.
INSTANTIATE_TEST_SUITE_P(
    Codes, SqliteErrorTest,
    ::testing::Values(SqliteErrorCase{SQLITE_OK, ERROR_SUCCESS},
                      SqliteErrorCase{SQLITE_DONE, ERROR_SUCCESS},
                      SqliteErrorCase{SQLITE_NOMEM, ERROR_OUTOFMEMORY},
                      SqliteErrorCase{SQLITE_READONLY, ERROR_ACCESS_DENIED},
                      SqliteErrorCase{SQLITE_READONLY_DBMOVED, ERROR_ACCESS_DENIED},
                      // Passing states of a read-only connection, not refusals.
                      SqliteErrorCase{SQLITE_READONLY_RECOVERY, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_READONLY_CANTINIT, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_READONLY_CANTLOCK, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_TOOBIG, ERROR_INVALID_PARAMETER},
                      SqliteErrorCase{SQLITE_BUSY, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_CORRUPT, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_NOTADB, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_IOERR_FSYNC, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_FULL, ERROR_REGISTRY_IO_FAILED},
                      SqliteErrorCase{SQLITE_CANTOPEN, ERROR_REGISTRY_IO_FAILED}),
    [](const ::testing::TestParamInfo<SqliteErrorCase>& info) {
      // Test names must be identifiers, so each case is named by its number, e.g. SQLITE_BUSY
      // becomes SqliteResult5.
      return "SqliteResult" + std::to_string(info.param.sqlite_result);
    });

}  // namespace
}  // namespace platform::registry
