// The platform's answers at the edges of the calls, which callers written for the platform rely
// on: one case a row, each on a fresh store with one key holding one value.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/registry/registry_api.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::OpenedKey;
using testing::TempRegistry;

// Every case runs against this key, created fresh for it in SetUp.
constexpr const char* kKeyPath = "Software\\Edges";
// Seven different bytes, so a wrong size or a partial copy shows in the checks.
constexpr BYTE kSeven[] = {1, 2, 3, 4, 5, 6, 7};
// Put in an out parameter before a call that must fail, to show the call leaves the variable as it
// was.
const HKEY kUntouched = detail::predefined_key(0x5EED);  // what the caller's variable held

// One row: the case name, which also names the test, the return code expected, and the call that
// produces it.
struct EdgeCase {
  const char* name;
  LONG answer;
  // Makes the call on `key` (HKEY_CURRENT_USER\Software\Edges, full access, holding the
  // REG_BINARY value "seven" of 7 bytes), checks what else it must leave, and gives its answer.
  LONG (*call)(HKEY key);

  friend void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }
};

bool key_exists(const char* path) {
  OpenedKey key;
  return RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

// Opens the test key and closes it again, returning the closed handle so calls can be made with a
// handle that no longer refers to an open key.
HKEY closed_handle() {
  HKEY key = nullptr;
  RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key);
  RegCloseKey(key);
  return key;
}

// Each lambda captures nothing, so it converts to the plain function pointer in EdgeCase.
const EdgeCase kCases[] = {
    {"TrailingSeparatorOpensTheKey", ERROR_SUCCESS,
     [](HKEY) {
       OpenedKey key;
       // The trailing separator is ignored on open: reading "seven" through the handle gives all 7
       // bytes, so the same key was opened.
       const LONG answer =
           RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Edges\\", 0, KEY_READ, key.out());
       DWORD size = 0;
       EXPECT_EQ(RegQueryValueEx(key.get(), "seven", nullptr, nullptr, nullptr, &size),
                 ERROR_SUCCESS);
       EXPECT_EQ(size, sizeof kSeven);
       return answer;
     }},
    {"TrailingSeparatorCreatesTheKeyWithoutIt", ERROR_SUCCESS,
     [](HKEY edges) {
       OpenedKey key;
       DWORD disposition = 0;
       const LONG answer = RegCreateKeyEx(edges, "New\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                          key.out(), &disposition);
       EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
       EXPECT_TRUE(key_exists("Software\\Edges\\New"));
       return answer;
     }},
    {"TrailingSeparatorsOpenTheKeyHoweverMany", ERROR_SUCCESS,
     [](HKEY) {
       LONG answer = ERROR_SUCCESS;
       // Two and then five trailing separators both still open Software\Edges.
       for (const char* path : {"Software\\Edges\\\\", "Software\\Edges\\\\\\\\\\"}) {
         OpenedKey key;
         answer = RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, key.out());
         if (answer != ERROR_SUCCESS) return answer;
         DWORD size = 0;
         EXPECT_EQ(RegQueryValueEx(key.get(), "seven", nullptr, nullptr, nullptr, &size),
                   ERROR_SUCCESS)
             << path;
         EXPECT_EQ(size, sizeof kSeven) << path;
       }
       return answer;
     }},
    {"TrailingSeparatorsCreateTheKeyWithoutThem", ERROR_SUCCESS,
     [](HKEY edges) {
       DWORD disposition = 0;
       OpenedKey created, again;
       // Created as New with the three trailing separators dropped; asking again as "new" with two
       // separators opens the same key because names match regardless of case, and enumeration
       // finds exactly one subkey, spelled New.
       const LONG answer = RegCreateKeyEx(edges, "New\\\\\\", 0, nullptr, 0, KEY_ALL_ACCESS,
                                          nullptr, created.out(), &disposition);
       EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
       EXPECT_EQ(RegCreateKeyEx(edges, "new\\\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                again.out(), &disposition),
                 ERROR_SUCCESS);
       EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
       char name[16] = {};
       EXPECT_EQ(RegEnumKey(edges, 0, name, sizeof name), ERROR_SUCCESS);
       EXPECT_STREQ(name, "New");
       EXPECT_EQ(RegEnumKey(edges, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);
       return answer;
     }},
    {"SeparatorsAloneOrDoubledBeforeTheEndNameNoKey", ERROR_BAD_PATHNAME,
     [](HKEY edges) {
       LONG answer = ERROR_SUCCESS;
       // A path of only separators, one to three of them, or one with a doubled separator inside,
       // is refused by both open and create; the doubled separator inside is what makes the last
       // path fail, since doubled separators at the end alone are accepted above.
       for (const char* path : {"\\", "\\\\", "\\\\\\", "Software\\\\Edges\\\\"}) {
         OpenedKey key;
         answer = RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, key.out());
         EXPECT_EQ(answer, ERROR_BAD_PATHNAME) << path;
         EXPECT_EQ(RegCreateKeyEx(edges, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(),
                                  nullptr),
                   ERROR_BAD_PATHNAME)
             << path;
       }
       return answer;
     }},
    // Deleting names the key exactly, as before: a closing separator is a path fault there.
    {"TrailingSeparatorsDoNotNameAKeyToDelete", ERROR_BAD_PATHNAME,
     [](HKEY edges) {
       OpenedKey leaf;
       EXPECT_EQ(RegCreateKeyEx(edges, "Leaf", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, leaf.out(),
                                nullptr),
                 ERROR_SUCCESS);
       // Even a single trailing separator is refused on delete, as is the doubled one, and Leaf
       // survives both.
       EXPECT_EQ(RegDeleteKey(edges, "Leaf\\"), ERROR_BAD_PATHNAME);
       const LONG answer = RegDeleteKey(edges, "Leaf\\\\");
       EXPECT_TRUE(key_exists("Software\\Edges\\Leaf"));
       return answer;
     }},
    {"OpenBelowAnInvalidHandleLeavesTheOutHandle", ERROR_INVALID_HANDLE,
     [](HKEY) {
       LONG answer = ERROR_SUCCESS;
       // A closed handle, a null handle and HKEY_PERFORMANCE_DATA each count as an invalid parent
       // here.
       for (HKEY parent : {closed_handle(), HKEY(nullptr), HKEY_PERFORMANCE_DATA}) {
         HKEY key = kUntouched;
         answer = RegOpenKeyEx(parent, "x", 0, KEY_READ, &key);
         EXPECT_EQ(answer, ERROR_INVALID_HANDLE);
         EXPECT_EQ(key, kUntouched);
       }
       return answer;
     }},
    {"CreateBelowAnInvalidHandleLeavesTheOutHandle", ERROR_INVALID_HANDLE,
     [](HKEY) {
       HKEY key = kUntouched;
       const LONG answer = RegCreateKeyEx(closed_handle(), "x", 0, nullptr, 0, KEY_ALL_ACCESS,
                                          nullptr, &key, nullptr);
       EXPECT_EQ(key, kUntouched);
       return answer;
     }},
    {"SizeOnlyQueryOfAMissingValueSetsSizeZero", ERROR_FILE_NOT_FOUND,
     [](HKEY edges) {
       // Starts at 99 so the check can tell a size set to 0 from one left alone.
       DWORD size = 99;
       const LONG answer = RegQueryValueEx(edges, "missing", nullptr, nullptr, nullptr, &size);
       EXPECT_EQ(size, 0u);
       return answer;
     }},
    {"EnumValueWithTooSmallANameStillReportsTypeAndSize", ERROR_MORE_DATA,
     [](HKEY edges) {
       // A 2-byte buffer can't hold "seven" and its null, so the call gives ERROR_MORE_DATA, yet
       // type and data size are still filled in.
       char name[2];
       DWORD count = sizeof name, type = 0, size = 0;
       const LONG answer = RegEnumValue(edges, 0, name, &count, nullptr, &type, nullptr, &size);
       EXPECT_EQ(type, REG_BINARY);
       EXPECT_EQ(size, sizeof kSeven);
       // With a data buffer too: the data stays where it was.
       BYTE data[16];
       // The 0xAA fill shows whether any data byte was written.
       std::memset(data, 0xAA, sizeof data);
       count = sizeof name;
       type = 0;
       size = sizeof data;
       EXPECT_EQ(RegEnumValue(edges, 0, name, &count, nullptr, &type, data, &size),
                 ERROR_MORE_DATA);
       EXPECT_EQ(type, REG_BINARY);
       EXPECT_EQ(size, sizeof kSeven);
       EXPECT_EQ(data[0], 0xAA);
       return answer;
     }},
    {"QueryInfoWithAClassBufferButNoSizeIsRefused", ERROR_INVALID_PARAMETER,
     [](HKEY edges) {
       char class_name[8];
       DWORD values = 0;
       // A class buffer with no size pointer has no bound, so the call is refused.
       return RegQueryInfoKey(edges, class_name, nullptr, nullptr, nullptr, nullptr, nullptr,
                              &values, nullptr, nullptr, nullptr, nullptr);
     }},
    {"OneVariableForTypeAndSizeIsReadAsTheSizeFirst", ERROR_SUCCESS,
     [](HKEY edges) {
       BYTE data[16] = {};
       // The same variable serves as type and size: on input it is read as the buffer size of 16;
       // on output it ends at 7.
       DWORD type_and_size = sizeof data;
       const LONG answer =
           RegQueryValueEx(edges, "seven", nullptr, &type_and_size, data, &type_and_size);
       EXPECT_EQ(std::memcmp(data, kSeven, sizeof kSeven), 0);
       EXPECT_EQ(type_and_size, sizeof kSeven);  // the size is written after the type
       return answer;
     }},
    {"DeleteKeyWithoutASubKeyDeletesNothing", ERROR_INVALID_PARAMETER,
     [](HKEY edges) {
       // A null subkey is refused rather than taken as the key itself, which stays.
       const LONG answer = RegDeleteKey(edges, nullptr);
       EXPECT_TRUE(key_exists(kKeyPath));
       return answer;
     }},
};

// SetUp gives every case a fresh store with Software\Edges and its value "seven"; key_ holds the
// full-access handle the case's call receives.
class EdgeAnswersTest : public TempRegistry, public ::testing::WithParamInterface<EdgeCase> {
 protected:
  void SetUp() override {
    TempRegistry::SetUp();
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             key_.out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key_.get(), "seven", 0, REG_BINARY, kSeven, sizeof kSeven),
              ERROR_SUCCESS);
  }

  OpenedKey key_;
};

TEST_P(EdgeAnswersTest, AnswersAsThePlatformDoes) {
  // The call makes its own side checks with EXPECT; the code it returns is compared here with the
  // row's expected answer.
  EXPECT_EQ(GetParam().call(key_.get()), GetParam().answer);
}

// Each instance is named by its case name.
INSTANTIATE_TEST_SUITE_P(Calls, EdgeAnswersTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::registry
