// Keys: creating, opening, names and their limits, deleting, and handles to deleted keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/registry_api.h"
#include "tests/platform/registry/temp_registry.h"
#include "tests/support/test_names.h"

namespace platform::registry {
namespace {

using testing::OpenedKey;
using testing::TempRegistry;

// Helpers that work under HKEY_CURRENT_USER and close any handle they get, so the tests compare
// result codes only.
class KeysTest : public TempRegistry {
 protected:
  // Opens the key or creates it with every missing level; disposition may be null when the test
  // does not care which happened.
  LONG create(const char* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    const LONG result = RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &key, disposition);
    // key starts null, so a call that fails without returning a handle leaves nothing to close.
    if (key) RegCloseKey(key);
    return result;
  }

  LONG open(const char* path) {
    HKEY key = nullptr;
    const LONG result = RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (key) RegCloseKey(key);
    return result;
  }

  // Names of the direct sub keys in index order; a key that cannot be opened gives an empty list,
  // the same as a key without sub keys.
  std::vector<std::string> sub_keys(const char* path) {
    std::vector<std::string> names;
    OpenedKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, key.out()) != ERROR_SUCCESS) {
      return names;
    }
    // 256 bytes fit the longest allowed name, 255 bytes, with its closing zero.
    char name[256];
    // Enumeration stops at the first answer other than success, which includes ERROR_NO_MORE_ITEMS
    // past the last index.
    for (DWORD index = 0; RegEnumKey(key.get(), index, name, sizeof name) == ERROR_SUCCESS;
         ++index) {
      names.emplace_back(name);
    }
    return names;
  }
};

TEST_F(KeysTest, CreateMakesEveryMissingLevelAndTellsWhichHappened) {
  DWORD disposition = 0;
  ASSERT_EQ(create("A\\B\\C\\D", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  for (const char* level : {"A", "A\\B", "A\\B\\C", "A\\B\\C\\D"}) {
    EXPECT_EQ(open(level), ERROR_SUCCESS) << level;
  }
  // Creating the same path again opens the existing key and reports that it did.
  ASSERT_EQ(create("A\\B\\C\\D", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // A\B exists already, yet the disposition is REG_CREATED_NEW_KEY because the named key X is new.
  ASSERT_EQ(create("A\\B\\X", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(open("A\\B\\Y"), ERROR_FILE_NOT_FOUND);
}

// Both a null and an empty sub key reopen Self itself, shown by finding its 3-byte value v through
// the new handle.
TEST_F(KeysTest, EmptyOrNullSubKeyNamesTheKeyItself) {
  ASSERT_EQ(create("Self"), ERROR_SUCCESS);
  OpenedKey self;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Self", 0, KEY_ALL_ACCESS, self.out()), ERROR_SUCCESS);
  const BYTE data[] = {1, 2, 3};
  ASSERT_EQ(RegSetValueEx(self.get(), "v", 0, REG_BINARY, data, 3), ERROR_SUCCESS);
  for (const char* sub_key : {static_cast<const char*>(nullptr), ""}) {
    OpenedKey again;
    ASSERT_EQ(RegOpenKeyEx(self.get(), sub_key, 0, KEY_READ, again.out()), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(again.get(), "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
  }
}

struct NameCase {
  std::string path;
  LONG result;

  friend void PrintTo(const NameCase& c, std::ostream* out) {
    *out << test_support::test_name_of(c.path);
  }
};

// Each name is a parameter; create and open must answer alike, and the open after a successful
// create shows the key was stored.
class KeyNamesTest : public KeysTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(KeyNamesTest, CreateAndOpenAgree) {
  EXPECT_EQ(create(GetParam().path.c_str()), GetParam().result);
  EXPECT_EQ(open(GetParam().path.c_str()), GetParam().result);
}

std::string deep_path(std::size_t levels) {
  std::string path = "d";
  for (std::size_t i = 1; i < levels; ++i) path += "\\d";
  return path;
}

// Unlike split_key_path, these calls accept any number of trailing separators, while a doubled
// separator inside the path is still refused. The limits are 255 bytes per name and 512 levels;
// quotes, semicolons, text that looks like SQL or printf directives, arbitrary bytes and non-ASCII
// names are stored as ordinary names.
INSTANTIATE_TEST_SUITE_P(Names, KeyNamesTest,
                         ::testing::Values(NameCase{"\\Leading", ERROR_BAD_PATHNAME},
                                           NameCase{"Trailing\\", ERROR_SUCCESS},
                                           NameCase{"TwoTrailing\\\\", ERROR_SUCCESS},
                                           NameCase{"Many\\Trailing\\\\\\\\\\", ERROR_SUCCESS},
                                           NameCase{"Doubled\\\\Then\\\\", ERROR_BAD_PATHNAME},
                                           NameCase{"Doubled\\\\Separator", ERROR_BAD_PATHNAME},
                                           NameCase{std::string(255, 'n'), ERROR_SUCCESS},
                                           NameCase{std::string(256, 'n'), ERROR_INVALID_PARAMETER},
                                           NameCase{deep_path(512), ERROR_SUCCESS},
                                           NameCase{deep_path(513), ERROR_INVALID_PARAMETER},
                                           NameCase{"quote ' and \"double\"; DROP TABLE keys; --",
                                                    ERROR_SUCCESS},
                                           NameCase{"%s %n ? ?1 :name @x $y", ERROR_SUCCESS},
                                           NameCase{"\xFF\xFE not text \x01\x7F", ERROR_SUCCESS},
                                           NameCase{"Ümlaut\\日本語", ERROR_SUCCESS}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                           // The case's index starts each name, so names stay distinct whatever
                           // test_name_of makes of the path.
                           return std::to_string(info.index) + "_" +
                                  test_support::test_name_of(info.param.path);
                         });

// The 512-level limit counts a key's depth from the root: below a handle at level 500, 13 more
// levels would reach 513 and are refused, while 12 reach exactly 512 and succeed.
TEST_F(KeysTest, TheDepthLimitCountsFromTheRootNotFromTheHandle) {
  ASSERT_EQ(create(deep_path(500).c_str()), ERROR_SUCCESS);
  OpenedKey deep;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, deep_path(500).c_str(), 0, KEY_ALL_ACCESS, deep.out()),
            ERROR_SUCCESS);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(deep.get(), deep_path(13).c_str(), 0, nullptr, 0, KEY_READ, nullptr,
                           &key, nullptr),
            ERROR_INVALID_PARAMETER);
  // The refused create hands back no handle.
  EXPECT_EQ(key, nullptr);
  // Nor does it leave a partly built level 501 behind.
  EXPECT_EQ(open((deep_path(500) + "\\d").c_str()), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegCreateKeyEx(deep.get(), deep_path(12).c_str(), 0, nullptr, 0, KEY_READ, nullptr,
                           &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // The 12 levels made through the handle are the same keys as the 512-level path from the root.
  EXPECT_EQ(open(deep_path(512).c_str()), ERROR_SUCCESS);
}

TEST_F(KeysTest, DotsAreOrdinaryNames) {
  // ".." and "." are not resolved: this creates four levels named a, .., b and ".".
  ASSERT_EQ(create("a\\..\\b\\."), ERROR_SUCCESS);
  EXPECT_EQ(sub_keys("a"), std::vector<std::string>{".."});
  EXPECT_EQ(sub_keys("a\\..\\b"), std::vector<std::string>{"."});
  // Neither b at the top nor a\b exists, so no level was collapsed.
  EXPECT_EQ(open("b"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open("a\\b"), ERROR_FILE_NOT_FOUND);
}

TEST_F(KeysTest, NamesMatchIgnoringCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(create("Software\\MixedCase"), ERROR_SUCCESS);
  DWORD disposition = 0;
  ASSERT_EQ(create("SOFTWARE\\mixedcase", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(open("software\\MIXEDCASE"), ERROR_SUCCESS);
  // The stored names keep their first spelling, Software and MixedCase, whichever spelling is
  // asked for.
  EXPECT_EQ(sub_keys(""), std::vector<std::string>{"Software"});
  EXPECT_EQ(sub_keys("software"), std::vector<std::string>{"MixedCase"});
  // Bytes outside ASCII letters compare exactly.
  ASSERT_EQ(create("Software\\\xC3\x84"), ERROR_SUCCESS);
  EXPECT_EQ(open("Software\\\xC3\xA4"), ERROR_FILE_NOT_FOUND);
}

TEST_F(KeysTest, DeleteKeyRefusesKeysWithSubKeysAndRoots) {
  ASSERT_EQ(create("Tree\\Leaf"), ERROR_SUCCESS);
  // A key with a sub key is refused with ERROR_ACCESS_DENIED and left whole, as the open after it
  // shows.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Tree"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(open("Tree\\Leaf"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Tree\\Leaf"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Tree\\Leaf"), ERROR_FILE_NOT_FOUND);
  // Once empty, Tree is deleted even through its lower-case spelling.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "tree"), ERROR_SUCCESS);
  EXPECT_EQ(open("Tree"), ERROR_FILE_NOT_FOUND);
  // An empty sub key names the root itself, which RegDeleteKey refuses on each of these roots.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS}) {
    EXPECT_EQ(RegDeleteKey(root, ""), ERROR_ACCESS_DENIED);
  }
  // RegDeleteKey refuses a trailing separator of the kind RegCreateKeyEx accepts.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Bad\\"), ERROR_BAD_PATHNAME);
}

TEST_F(KeysTest, DeletingAKeyTakesItsValuesAlong) {
  // RegSetValue creates Gone and sets its default value.
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Gone", REG_SZ, "old", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
  ASSERT_EQ(create("Gone"), ERROR_SUCCESS);
  OpenedKey key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Gone", 0, KEY_READ, key.out()), ERROR_SUCCESS);
  DWORD size = 0;
  // The recreated key starts without the old default value, so deleting the key removed its values
  // too.
  EXPECT_EQ(RegQueryValueEx(key.get(), "", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(KeysTest, DeleteTreeRemovesEverythingBelow) {
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "T\\a\\b\\c", REG_SZ, "deep", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "T\\x", REG_SZ, "side", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Kept", REG_SZ, "other", 0), ERROR_SUCCESS);
  // The lower-case "t" reaches T, while the sibling Kept is left alone.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "t"), ERROR_SUCCESS);
  EXPECT_EQ(open("T"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open("Kept"), ERROR_SUCCESS);
  // With the tree gone, deleting it again answers ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "T"), ERROR_FILE_NOT_FOUND);
}

TEST_F(KeysTest, DeleteTreeWithoutSubKeyEmptiesTheKeyButKeepsIt) {
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Box\\inner", REG_SZ, "x", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Box", REG_SZ, "own", 0), ERROR_SUCCESS);
  OpenedKey box;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Box", 0, KEY_ALL_ACCESS, box.out()), ERROR_SUCCESS);
  // A null sub key makes RegDeleteTree work on Box itself: its sub keys and its own default value
  // go, while the key and the open handle stay.
  ASSERT_EQ(RegDeleteTree(box.get(), nullptr), ERROR_SUCCESS);
  EXPECT_EQ(open("Box"), ERROR_SUCCESS);
  EXPECT_EQ(open("Box\\inner"), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(box.get(), "", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

// A handle stays bound to the key it opened, not to its path: after the key is deleted and one of
// the same name is created, every call through the old handle answers ERROR_KEY_DELETED, while
// closing it still succeeds.
TEST_F(KeysTest, AHandleToADeletedKeyAnswersKeyDeleted) {
  ASSERT_EQ(create("Doomed\\Child"), ERROR_SUCCESS);
  OpenedKey doomed;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Doomed", 0, KEY_ALL_ACCESS, doomed.out()),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Doomed"), ERROR_SUCCESS);
  ASSERT_EQ(create("Doomed\\Child"), ERROR_SUCCESS);  // a new key of the same name
  const BYTE one = 1;
  DWORD size = 0;
  HKEY child = nullptr;
  EXPECT_EQ(RegSetValueEx(doomed.get(), "v", 0, REG_BINARY, &one, 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueEx(doomed.get(), "v", nullptr, nullptr, nullptr, &size),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyEx(doomed.get(), "Child", 0, KEY_READ, &child), ERROR_KEY_DELETED);
  EXPECT_EQ(
      RegCreateKeyEx(doomed.get(), "Other", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr),
      ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValue(doomed.get(), "v"), ERROR_KEY_DELETED);
  // Neither the refused open nor the refused create handed back a handle.
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(RegCloseKey(doomed.get()), ERROR_SUCCESS);
}

TEST_F(KeysTest, EnumerationListsSubKeysInOrderAndReportsSmallBuffers) {
  for (const char* name : {"Beta", "alpha", "Gamma"}) {
    ASSERT_EQ(create((std::string("List\\") + name).c_str()), ERROR_SUCCESS);
  }
  // Enumeration orders names ignoring case, so alpha comes before Beta although 'B' sorts before
  // 'a' in ASCII.
  EXPECT_EQ(sub_keys("List"), (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
  OpenedKey list;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "List", 0, KEY_READ, list.out()), ERROR_SUCCESS);
  char name[8] = "xxxxxxx";
  DWORD count = 5;  // "alpha" needs 6 with its closing zero
  EXPECT_EQ(RegEnumKeyEx(list.get(), 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  // With 6 the name fits; on return count holds its length without the zero, 5, and the class
  // length becomes 0 since these keys were created without class text.
  count = 6;
  char class_name[4] = "abc";
  DWORD class_count = sizeof class_name;
  FILETIME time{1, 1};
  EXPECT_EQ(RegEnumKeyEx(list.get(), 0, name, &count, nullptr, class_name, &class_count, &time),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "alpha");
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(class_count, 0u);
  // Index 3 is one past the last of the three sub keys.
  EXPECT_EQ(RegEnumKey(list.get(), 3, name, sizeof name), ERROR_NO_MORE_ITEMS);
  // values starts at 9 so that reading 0 below shows the call wrote it.
  DWORD sub_keys_count = 0, longest = 0, values = 9;
  EXPECT_EQ(RegQueryInfoKey(list.get(), nullptr, nullptr, nullptr, &sub_keys_count, &longest,
                            nullptr, &values, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(sub_keys_count, 3u);
  // The longest sub key names, alpha and Gamma, are 5 bytes, counted without the closing zero.
  EXPECT_EQ(longest, 5u);
  EXPECT_EQ(values, 0u);
}

// Every ASCII letter in both cases: a name spelt with the letter in upper case and the same name
// with it in lower case are one key or one value, whichever spelling creates, opens, sets,
// queries or deletes it, and the first spelling is the one kept. The names hold no other letter,
// so each case tests its own letter's folding alone.
class LetterCaseTest : public KeysTest, public ::testing::WithParamInterface<char> {
 protected:
  // Each '?' in the pattern becomes the letter; every other byte stays as it is.
  static std::string spelt(const char* pattern, char letter) {
    std::string name(pattern);
    for (char& byte : name) {
      if (byte == '?') byte = letter;
    }
    return name;
  }
  std::string upper(const char* pattern) const { return spelt(pattern, GetParam()); }
  // Parameters run from 'A' to 'Z', so this arithmetic gives the matching lower-case letter.
  std::string lower(const char* pattern) const {
    return spelt(pattern, static_cast<char>(GetParam() - 'A' + 'a'));
  }

  std::vector<std::string> value_names(HKEY key) {
    std::vector<std::string> names;
    char name[64];
    DWORD size = sizeof name;
    // size is reset before each call because RegEnumValue writes the name's length into it, and
    // emplace_back then uses that length.
    for (DWORD index = 0;
         RegEnumValue(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++index, size = sizeof name) {
      names.emplace_back(name, size);
    }
    return names;
  }
};

TEST_P(LetterCaseTest, BothSpellingsReachTheSameKeyAndValue) {
  DWORD disposition = 0;
  ASSERT_EQ(create(upper("#?#\\1?1").c_str(), &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(create(lower("#?#\\1?1").c_str(), &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // Each level may use its own spelling: lower case for the outer key, upper case for the inner
  // one.
  EXPECT_EQ(open((lower("#?#") + "\\" + upper("1?1")).c_str()), ERROR_SUCCESS);
  // Listing shows the first spelling, upper case, even when the parent is named in lower case.
  EXPECT_EQ(sub_keys(""), std::vector<std::string>{upper("#?#")});
  EXPECT_EQ(sub_keys(lower("#?#").c_str()), std::vector<std::string>{upper("1?1")});

  // The value set through the key's lower-case spelling under its upper-case name, replaced
  // through the upper-case spelling under its lower-case name.
  OpenedKey by_lower, by_upper;
  ASSERT_EQ(
      RegOpenKeyEx(HKEY_CURRENT_USER, lower("#?#\\1?1").c_str(), 0, KEY_ALL_ACCESS, by_lower.out()),
      ERROR_SUCCESS);
  ASSERT_EQ(
      RegOpenKeyEx(HKEY_CURRENT_USER, upper("#?#\\1?1").c_str(), 0, KEY_ALL_ACCESS, by_upper.out()),
      ERROR_SUCCESS);
  const BYTE first[] = {1};
  const BYTE second[] = {2, 2};
  ASSERT_EQ(RegSetValueEx(by_lower.get(), upper("@?@").c_str(), 0, REG_BINARY, first, 1),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(by_upper.get(), lower("@?@").c_str(), 0, REG_BINARY, second, 2),
            ERROR_SUCCESS);
  // One value only, under the name it was first set with.
  EXPECT_EQ(value_names(by_lower.get()), std::vector<std::string>{upper("@?@")});
  for (const std::string& name : {upper("@?@"), lower("@?@")}) {
    BYTE data[4] = {};
    DWORD type = 0, size = sizeof data;
    EXPECT_EQ(RegQueryValueEx(by_lower.get(), name.c_str(), nullptr, &type, data, &size),
              ERROR_SUCCESS)
        << name;
    // A size of 2 and a second byte of 2 show that the second write replaced the first, 1-byte
    // data.
    EXPECT_EQ(size, 2u) << name;
    EXPECT_EQ(data[1], 2) << name;
  }

  // Deleting through the other spelling removes the one value and the one key.
  EXPECT_EQ(RegDeleteValue(by_upper.get(), lower("@?@").c_str()), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(by_lower.get(), upper("@?@").c_str(), nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // The inner key is deleted through a mixed spelling, then the emptied outer key through lower
  // case, leaving the root with no sub keys.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, (upper("#?#") + "\\" + lower("1?1")).c_str()),
            ERROR_SUCCESS);
  EXPECT_EQ(open(upper("#?#\\1?1").c_str()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, lower("#?#").c_str()), ERROR_SUCCESS);
  EXPECT_EQ(sub_keys(""), std::vector<std::string>{});
}

// Range stops before its end, so 'Z' + 1 takes Z in as well: 26 cases, each named by its letter.
INSTANTIATE_TEST_SUITE_P(Letters, LetterCaseTest, ::testing::Range('A', static_cast<char>('Z' + 1)),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return std::string(1, info.param);
                         });

}  // namespace
}  // namespace platform::registry
