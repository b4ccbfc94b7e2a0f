// Our own code's interface: whole paths on a root, one transaction per call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::TempRegistry;

// Fixture that gives each test a Registry on store files inside the temporary directory
// TempRegistry sets up, so every call goes through the whole-path interface on a root.
class InterfaceTest : public TempRegistry {
 protected:
  // The base SetUp runs first so directory() is ready before the Registry opens its stores in it.
  void SetUp() override {
    TempRegistry::SetUp();
    registry_ = std::make_unique<Registry>(StoreLocations::in_directory(directory()));
  }
  // The Registry is dropped before the base TearDown so its stores are closed before their
  // directory is cleaned away.
  void TearDown() override {
    registry_.reset();
    TempRegistry::TearDown();
  }

  std::unique_ptr<Registry> registry_;
};

// Each of the six roots maps to its handle and back again; a handle that is no root here, such as
// HKEY_PERFORMANCE_DATA or null, maps to nullopt.
TEST_F(InterfaceTest, RootsMapToHandlesAndBack) {
  for (Root root : {Root::classes_root, Root::current_user, Root::local_machine, Root::users,
                    Root::current_config, Root::dyn_data}) {
    EXPECT_EQ(root_of(handle_of(root)), root);
  }
  EXPECT_EQ(root_of(HKEY_PERFORMANCE_DATA), std::nullopt);
  EXPECT_EQ(root_of(nullptr), std::nullopt);
}

TEST_F(InterfaceTest, StringsKeysAndListsRoundTrip) {
  DWORD disposition = 0;
  ASSERT_EQ(registry_->create_key(Root::local_machine, "Software\\Sylvarin\\7", &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(registry_->set_string(Root::local_machine, "Software\\Sylvarin\\7", "File Location",
                                  "/opt/engine.so"),
            ERROR_SUCCESS);
  std::string text;
  // The path and value name are spelt in lower case here yet find what was set as "File Location",
  // so both lookups ignore ASCII case.
  ASSERT_EQ(
      registry_->query_string(Root::local_machine, "software\\sylvarin\\7", "file location", text),
      ERROR_SUCCESS);
  EXPECT_EQ(text, "/opt/engine.so");
  Value raw;
  ASSERT_EQ(
      registry_->query_value(Root::local_machine, "Software\\Sylvarin\\7", "File Location", raw),
      ERROR_SUCCESS);
  EXPECT_EQ(raw.type, REG_SZ);
  // REG_SZ data keeps its closing zero: "/opt/engine.so" has 14 characters, so 15 bytes.
  EXPECT_EQ(raw.data.size(), std::string("/opt/engine.so").size() + 1);

  std::vector<std::string> names;
  ASSERT_EQ(registry_->list_values(Root::local_machine, "Software\\Sylvarin\\7", names),
            ERROR_SUCCESS);
  EXPECT_EQ(names, std::vector<std::string>{"File Location"});
  // The vector is reused and must then hold one name only: the list replaces its contents and
  // gives the direct sub keys of Software, not the deeper key 7.
  ASSERT_EQ(registry_->list_sub_keys(Root::local_machine, "Software", names), ERROR_SUCCESS);
  EXPECT_EQ(names, std::vector<std::string>{"Sylvarin"});

  const BYTE word[] = {7, 0, 0, 0};
  ASSERT_EQ(registry_->set_value(Root::local_machine, "Software", "n", REG_DWORD, word),
            ERROR_SUCCESS);
  // query_string refuses a value that is not a string with ERROR_INVALID_PARAMETER rather than
  // reading its bytes as text.
  EXPECT_EQ(registry_->query_string(Root::local_machine, "Software", "n", text),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(registry_->set_value(Root::local_machine, "Nowhere", "n", REG_DWORD, word),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry_->delete_value(Root::local_machine, "Software", "n"), ERROR_SUCCESS);
  // Software still has a sub key, so delete_key refuses it; delete_tree then removes it with
  // everything below.
  EXPECT_EQ(registry_->delete_key(Root::local_machine, "Software"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(registry_->delete_tree(Root::local_machine, "Software"), ERROR_SUCCESS);
  EXPECT_EQ(registry_->key_exists(Root::local_machine, "Software"), ERROR_FILE_NOT_FOUND);
  // A doubled separator makes the path malformed, answered as ERROR_BAD_PATHNAME rather than not
  // found.
  EXPECT_EQ(registry_->key_exists(Root::local_machine, "Bad\\\\Path"), ERROR_BAD_PATHNAME);
}

// An empty path names the root itself: delete_tree on it empties users, yet users can still be
// listed and current_config keeps its key.
TEST_F(InterfaceTest, EmptyPathTreeDeleteEmptiesTheRootOnly) {
  ASSERT_EQ(registry_->set_string(Root::users, "a\\b", "x", "1"), ERROR_SUCCESS);
  ASSERT_EQ(registry_->set_string(Root::current_config, "c", "x", "1"), ERROR_SUCCESS);
  ASSERT_EQ(registry_->delete_tree(Root::users, ""), ERROR_SUCCESS);
  std::vector<std::string> names;
  ASSERT_EQ(registry_->list_sub_keys(Root::users, "", names), ERROR_SUCCESS);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(registry_->key_exists(Root::current_config, "c"), ERROR_SUCCESS);
}

// Writes the default, empty-named value of Shared through the interface and reads it straight back
// with the process's own RegQueryValue, with no reopening in between.
TEST_F(InterfaceTest, ChangesAreVisibleAtOnceToTheProcessRegistry) {
  ASSERT_EQ(registry_->set_string(Root::current_user, "Shared", "", "from our interface"),
            ERROR_SUCCESS);
  // Zero-filled and passed with its full 32 bytes, which the 19 bytes of the text and its zero
  // fit.
  char text[32] = {};
  LONG size = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Shared", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "from our interface");
}

// from_environment picks the two store files: REGISTRY_DIR holds both; without it the machine file
// goes under /var/lib and the user file under XDG_DATA_HOME, or under HOME/.local/share when that
// is relative.
TEST(StoreLocationsTest, EnvironmentChoosesThePlaces) {
  const char* home = std::getenv("HOME");
  // HOME is kept so it can be put back at the end, since the last case overwrites it.
  const std::string saved_home = home ? home : "";
  setenv("REGISTRY_DIR", "/somewhere/reg", 1);
  StoreLocations locations = StoreLocations::from_environment();
  EXPECT_EQ(locations.machine_file, "/somewhere/reg/machine.sqlite");
  EXPECT_EQ(locations.user_file, "/somewhere/reg/user.sqlite");
  unsetenv("REGISTRY_DIR");
  setenv("XDG_DATA_HOME", "/data/home", 1);
  locations = StoreLocations::from_environment();
  EXPECT_EQ(locations.machine_file, "/var/lib/callora-registry/machine.sqlite");
  EXPECT_EQ(locations.user_file, "/data/home/callora-registry/user.sqlite");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(StoreLocations::from_environment().user_file,
            "/home/someone/.local/share/callora-registry/user.sqlite");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace platform::registry
