// Handles: the predefined roots, handles that are not open, and the access each handle carries.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/registry/registry_api.h"
#include "tests/platform/registry/temp_registry.h"
#include "tests/support/test_names.h"

namespace platform::registry {
namespace {

using testing::OpenedKey;
using testing::TempRegistry;

class HandlesTest : public TempRegistry {};

TEST_F(HandlesTest, EveryPredefinedRootOpensAndTakesWrites) {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                    HKEY_CURRENT_CONFIG, HKEY_DYN_DATA}) {
    SCOPED_TRACE(HandleValue(root));
    OpenedKey key;
    // A null sub key opens the root itself.
    ASSERT_EQ(RegOpenKeyEx(root, nullptr, 0, KEY_READ, key.out()), ERROR_SUCCESS);
    OpenedKey created;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(root, "Probe", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, created.out(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const DWORD number = 7;
    // Values can be written on a root handle directly, without opening a key.
    EXPECT_EQ(RegSetValueEx(root, "probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                            sizeof number),
              ERROR_SUCCESS);
    // Closing a root succeeds, and the next loop pass uses a root again.
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);  // a root is never really closed
  }
}

TEST_F(HandlesTest, RootsOfOneStoreAreSeparateTrees) {
  // RegSetValue creates the key Shared under HKEY_USERS and sets its default value.
  ASSERT_EQ(RegSetValue(HKEY_USERS, "Shared", REG_SZ, "users", 0), ERROR_SUCCESS);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Shared", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Shared", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // A failed open leaves the out handle null.
  EXPECT_EQ(key, nullptr);
}

TEST_F(HandlesTest, HandlesThatAreNotOpenAreInvalid) {
  HKEY closed = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Closed", &closed), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // Mixes a null handle, predefined-looking values this store does not serve, and a handle already
  // closed. Each must be refused by every call below.
  const HKEY invalid[] = {nullptr, HKEY_PERFORMANCE_DATA, detail::predefined_key(0x80000007u),
                          detail::predefined_key(0x1234), closed};
  for (HKEY handle : invalid) {
    SCOPED_TRACE(HandleValue(handle));
    HKEY key = nullptr;
    DWORD size = 0;
    EXPECT_EQ(RegOpenKeyEx(handle, "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(handle, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(handle, "x", 0, REG_NONE, nullptr, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKey(handle, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValue(handle, "x"), ERROR_INVALID_HANDLE);
  }
  // A second close of the same handle is refused, as is closing null.
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(HandlesTest, MissingOutPointerOrUnknownOptionIsRefused) {
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
  HKEY key = nullptr;
  // Refused because the options argument is not zero.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "", 0x40, KEY_READ, &key), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Volatile", 0, nullptr, REG_OPTION_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  // The refused volatile create left no key behind.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Volatile", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// What each call needs of the handle it is given.
struct AccessCase {
  const char* call;
  REGSAM granted;
  LONG expected;

  // Lets gtest print a failing case as its call and mask rather than raw bytes.
  friend void PrintTo(const AccessCase& c, std::ostream* out) {
    *out << c.call << ", mask " << c.granted;
  }
};

// Runs one named call against `key`, using the value "v" and sub key "child" that the test creates
// beforehand. An unknown name answers ERROR_CALL_NOT_IMPLEMENTED, so a misspelt case fails rather
// than passes.
LONG run_call(const char* call, HKEY key) {
  const std::string_view name = call;
  DWORD size = 0;
  char text[64];
  DWORD count = sizeof text;
  const BYTE one = 1;
  if (name == "query") return RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, &size);
  if (name == "set") return RegSetValueEx(key, "v", 0, REG_BINARY, &one, 1);
  if (name == "delete value") return RegDeleteValue(key, "v");
  if (name == "enum keys")
    return RegEnumKeyEx(key, 0, text, &count, nullptr, nullptr, nullptr, nullptr);
  if (name == "enum values")
    return RegEnumValue(key, 0, text, &count, nullptr, nullptr, nullptr, nullptr);
  if (name == "info")
    return RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
  if (name == "create sub key") {
    HKEY created = nullptr;
    const LONG result =
        RegCreateKeyEx(key, "new", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr);
    // Each opened or created handle is closed here, so a case leaves no handle open whatever it
    // returns.
    if (created) RegCloseKey(created);
    return result;
  }
  if (name == "open sub key") {
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyEx(key, "child", 0, KEY_READ, &opened);
    if (opened) RegCloseKey(opened);
    return result;
  }
  // A null sub key empties the key itself, which needs more than read access.
  if (name == "empty tree") return RegDeleteTree(key, nullptr);
  return ERROR_CALL_NOT_IMPLEMENTED;
}

class AccessTest : public TempRegistry, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessTest, HandleCarriesItsAccess) {
  const BYTE one = 1;
  HKEY setup = nullptr;
  // Creating Access\child also creates Access, which the second create then opens to set "v".
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Access\\child", &setup), ERROR_SUCCESS);
  RegCloseKey(setup);
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Access", &setup), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(setup, "v", 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
  RegCloseKey(setup);

  OpenedKey key;
  // Opening needs no particular mask on the root, so only the call under test can be refused.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Access", 0, GetParam().granted, key.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(run_call(GetParam().call, key.get()), GetParam().expected);
}

// Each case pairs a call with the mask the handle was opened with. The "open sub key" case with
// mask 0 shows that opening a child needs no access on the parent handle.
INSTANTIATE_TEST_SUITE_P(
    Masks, AccessTest,
    ::testing::Values(AccessCase{"query", KEY_QUERY_VALUE, ERROR_SUCCESS},
                      AccessCase{"query", KEY_SET_VALUE, ERROR_ACCESS_DENIED},
                      AccessCase{"query", KEY_READ, ERROR_SUCCESS},
                      AccessCase{"query", KEY_WRITE, ERROR_ACCESS_DENIED},
                      AccessCase{"set", KEY_SET_VALUE, ERROR_SUCCESS},
                      AccessCase{"set", KEY_READ, ERROR_ACCESS_DENIED},
                      AccessCase{"set", KEY_WRITE, ERROR_SUCCESS},
                      AccessCase{"set", KEY_QUERY_VALUE, ERROR_ACCESS_DENIED},
                      AccessCase{"delete value", KEY_SET_VALUE, ERROR_SUCCESS},
                      AccessCase{"delete value", KEY_READ, ERROR_ACCESS_DENIED},
                      AccessCase{"enum keys", KEY_ENUMERATE_SUB_KEYS, ERROR_SUCCESS},
                      AccessCase{"enum keys", KEY_QUERY_VALUE, ERROR_ACCESS_DENIED},
                      AccessCase{"enum values", KEY_QUERY_VALUE, ERROR_SUCCESS},
                      AccessCase{"enum values", KEY_ENUMERATE_SUB_KEYS, ERROR_ACCESS_DENIED},
                      AccessCase{"info", KEY_READ, ERROR_SUCCESS},
                      AccessCase{"info", KEY_SET_VALUE, ERROR_ACCESS_DENIED},
                      AccessCase{"create sub key", KEY_CREATE_SUB_KEY, ERROR_SUCCESS},
                      AccessCase{"create sub key", KEY_WRITE, ERROR_SUCCESS},
                      AccessCase{"create sub key", KEY_READ, ERROR_ACCESS_DENIED},
                      AccessCase{"create sub key", KEY_SET_VALUE, ERROR_ACCESS_DENIED},
                      AccessCase{"open sub key", 0, ERROR_SUCCESS},
                      AccessCase{"empty tree", KEY_ALL_ACCESS, ERROR_SUCCESS},
                      AccessCase{"empty tree", KEY_READ, ERROR_ACCESS_DENIED},
                      AccessCase{"query", MAXIMUM_ALLOWED, ERROR_SUCCESS},
                      AccessCase{"set", MAXIMUM_ALLOWED, ERROR_SUCCESS},
                      AccessCase{"query", 0x80000000u /* generic read */, ERROR_SUCCESS},
                      AccessCase{"set", 0x80000000u /* generic read */, ERROR_ACCESS_DENIED}),
    [](const ::testing::TestParamInfo<AccessCase>& info) {
      // The mask is appended in decimal, so two cases with the same call but different masks get
      // different test names.
      return test_support::test_name_of(info.param.call) + "_Mask" +
             std::to_string(info.param.granted);
    });

TEST_F(HandlesTest, CreatingThroughAReadHandleOpensExistingKeys) {
  HKEY setup = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Parent\\Existing", &setup), ERROR_SUCCESS);
  RegCloseKey(setup);
  OpenedKey parent;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Parent", 0, KEY_READ, parent.out()), ERROR_SUCCESS);
  OpenedKey existing;
  DWORD disposition = 0;
  // The lowercase "existing" finds "Existing", so the create only opens, which a read handle
  // permits.
  EXPECT_EQ(RegCreateKeyEx(parent.get(), "existing", 0, nullptr, 0, KEY_READ, nullptr,
                           existing.out(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

}  // namespace
}  // namespace platform::registry
