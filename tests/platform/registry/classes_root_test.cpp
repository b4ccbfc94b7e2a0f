// HKEY_CLASSES_ROOT: Software\Classes of both stores seen as one, the user's entries first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::OpenedKey;
using testing::TempRegistry;

// Writes go straight into one store under Software\Classes; reads go through HKEY_CLASSES_ROOT or
// a single store, so each test compares the merged view with what each store holds.
class ClassesRootTest : public TempRegistry {
 protected:
  // Writes a text value below Software\Classes of one store directly.
  void put(HKEY store_root, const std::string& path, const char* name, const char* text) {
    OpenedKey key;
    // Creating the key also creates missing parents, so a nested path such as Thing\Shared is
    // written in one call.
    ASSERT_EQ(RegCreateKeyEx(store_root, ("Software\\Classes\\" + path).c_str(), 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating null, as REG_SZ data does.
    ASSERT_EQ(RegSetValueEx(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            DWORD(std::strlen(text) + 1)),
              ERROR_SUCCESS);
  }

  // Gives the value's text, "<no key>" when the key won't open, or the error number in angle
  // brackets, e.g. "<2>" for ERROR_FILE_NOT_FOUND, so one string comparison checks any outcome.
  std::string text(HKEY root, const std::string& path, const char* name) {
    OpenedKey key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
      return "<no key>";
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    const LONG result =
        RegQueryValueEx(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (result == ERROR_SUCCESS) return buffer;
    std::string error = "<";
    error += std::to_string(result);
    error += '>';
    return error;
  }

  // Lists subkey names, or value names when values is true, in enumeration order, stopping at the
  // first non-success, normally ERROR_NO_MORE_ITEMS; a key that won't open gives an empty list.
  std::vector<std::string> names(HKEY root, const char* path, bool values) {
    OpenedKey key;
    std::vector<std::string> found;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return found;
    char name[64];
    for (DWORD index = 0;; ++index) {
      // count is both input and output, so it is reset to the buffer size before each call.
      DWORD count = sizeof name;
      const LONG result =
          values ? RegEnumValue(key.get(), index, name, &count, nullptr, nullptr, nullptr, nullptr)
                 : RegEnumKeyEx(key.get(), index, name, &count, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) break;
      found.emplace_back(name);
    }
    return found;
  }
};

// Names match without regard to case: the user's "thing" answers for "THING" and its default value
// wins, while MachineOnly, set only in the machine store, still shows through.
TEST_F(ClassesRootTest, UserEntriesComeFirstAndShadowTheMachines) {
  put(HKEY_LOCAL_MACHINE, "Thing", "", "machine default");
  put(HKEY_LOCAL_MACHINE, "Thing", "MachineOnly", "m");
  put(HKEY_CURRENT_USER, "thing", "", "user default");
  put(HKEY_LOCAL_MACHINE, "Thing\\Shared", "", "m");
  put(HKEY_CURRENT_USER, "Thing\\shared", "", "u");
  put(HKEY_LOCAL_MACHINE, "Thing\\MachineSub", "", "m");
  put(HKEY_CURRENT_USER, "Thing\\UserSub", "", "u");

  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "THING", ""), "user default");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "Thing", "MachineOnly"), "m");
  // The user's subkeys come first, then machine-only ones; Shared exists in both and appears once,
  // spelled as the user's store spells it.
  EXPECT_EQ(names(HKEY_CLASSES_ROOT, "Thing", false),
            (std::vector<std::string>{"shared", "UserSub", "MachineSub"}));
  EXPECT_EQ(names(HKEY_CLASSES_ROOT, "Thing", true), (std::vector<std::string>{"", "MachineOnly"}));
  // At the root, the single merged entry also takes the user's spelling.
  EXPECT_EQ(names(HKEY_CLASSES_ROOT, "", false), std::vector<std::string>{"thing"});
}

// With neither store holding the path, creating through the merged view makes the key in the
// machine store only.
TEST_F(ClassesRootTest, NewKeysGoToTheWritableMachineStore) {
  OpenedKey key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "ClassIds\\{1234}\\ModulePath", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, key.out(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const char path[] = "/lib/control.so";
  ASSERT_EQ(
      RegSetValueEx(key.get(), "", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path),
      ERROR_SUCCESS);
  EXPECT_EQ(text(HKEY_LOCAL_MACHINE, "Software\\Classes\\ClassIds\\{1234}\\ModulePath", ""), path);
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software\\Classes\\ClassIds\\{1234}\\ModulePath", ""),
            "<no key>");
}

// RegSetValue writes the default value of the named subkey: Both goes to the user's copy and
// leaves the machine's "m" alone, while MachineOnly, which the user lacks, is written in the
// machine store.
TEST_F(ClassesRootTest, ValuesGoToTheUsersKeyWhenItHasOne) {
  put(HKEY_LOCAL_MACHINE, "Both", "", "m");
  put(HKEY_CURRENT_USER, "Both", "", "u");
  put(HKEY_LOCAL_MACHINE, "MachineOnly", "", "m");
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Both", REG_SZ, "new", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "MachineOnly", REG_SZ, "new", 0), ERROR_SUCCESS);
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software\\Classes\\Both", ""), "new");
  EXPECT_EQ(text(HKEY_LOCAL_MACHINE, "Software\\Classes\\Both", ""), "m");
  EXPECT_EQ(text(HKEY_LOCAL_MACHINE, "Software\\Classes\\MachineOnly", ""), "new");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "Both", ""), "new");
}

TEST_F(ClassesRootTest, DeletingRemovesTheEntryFromBothStores) {
  put(HKEY_LOCAL_MACHINE, "Gone", "v", "m");
  put(HKEY_CURRENT_USER, "Gone", "v", "u");
  // The root of the merged view holds no value v itself; the value lives under Gone.
  EXPECT_EQ(RegDeleteValue(HKEY_CLASSES_ROOT, "v"), ERROR_FILE_NOT_FOUND);
  OpenedKey gone;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Gone", 0, KEY_ALL_ACCESS, gone.out()), ERROR_SUCCESS);
  // One delete through the merged key removes v from both copies, so the read after it gets
  // ERROR_FILE_NOT_FOUND (2) rather than the machine's "m".
  EXPECT_EQ(RegDeleteValue(gone.get(), "v"), ERROR_SUCCESS);
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "Gone", "v"), "<2>");

  put(HKEY_LOCAL_MACHINE, "Gone\\Child", "", "m");
  // A key with a subkey can't be removed by RegDeleteKey; RegDeleteTree takes the child and both
  // stores' copies.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Gone"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Gone"), ERROR_SUCCESS);
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "Gone", ""), "<no key>");
  EXPECT_EQ(text(HKEY_LOCAL_MACHINE, "Software\\Classes\\Gone", ""), "<no key>");
  EXPECT_EQ(text(HKEY_CURRENT_USER, "Software\\Classes\\Gone", ""), "<no key>");
  // The handle opened before the delete stays dead even after a key of the same path is made
  // again: it is tied to the deleted key, not to its path.
  const BYTE one = 1;
  EXPECT_EQ(RegSetValueEx(gone.get(), "v", 0, REG_BINARY, &one, 1), ERROR_KEY_DELETED);
  put(HKEY_CURRENT_USER, "Gone", "v", "a new key of the same path");
  EXPECT_EQ(RegSetValueEx(gone.get(), "v", 0, REG_BINARY, &one, 1), ERROR_KEY_DELETED);
  // The root of the merged view can't be deleted.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
}

// Deleting only the user's copy leaves the handle reading the machine's value; only when the
// machine's copy goes too does it report ERROR_KEY_DELETED.
TEST_F(ClassesRootTest, AHandleLivesWhileEitherStoreKeepsItsKey) {
  put(HKEY_LOCAL_MACHINE, "Both", "", "m");
  put(HKEY_CURRENT_USER, "Both", "", "u");
  OpenedKey both;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Both", 0, KEY_READ, both.out()), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Classes\\Both"), ERROR_SUCCESS);
  char text[8] = {};
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueEx(both.get(), "", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(text, "m");
  ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Classes\\Both"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(both.get(), "", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
}

// The Registry class, on the same directory, writes through Root::classes_root into the machine
// store and deletes through it too, while the platform calls read the same value by a differently
// cased path.
TEST_F(ClassesRootTest, OurInterfaceSeesTheSameView) {
  Registry registry(StoreLocations::in_directory(directory()));
  ASSERT_EQ(registry.set_string(Root::classes_root, "Prog.Id\\ClassId", "", "{42}"), ERROR_SUCCESS);
  std::string value;
  ASSERT_EQ(
      registry.query_string(Root::local_machine, "Software\\Classes\\Prog.Id\\ClassId", "", value),
      ERROR_SUCCESS);
  EXPECT_EQ(value, "{42}");
  EXPECT_EQ(text(HKEY_CLASSES_ROOT, "prog.id\\classid", ""), "{42}");
  EXPECT_EQ(registry.delete_tree(Root::classes_root, "Prog.Id"), ERROR_SUCCESS);
  EXPECT_EQ(registry.key_exists(Root::classes_root, "Prog.Id"), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace platform::registry
