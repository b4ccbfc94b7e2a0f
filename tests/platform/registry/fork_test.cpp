// A child of fork keeps its parent's handles but not its parent's connections.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/registry/registry.h"
#include "platform/registry/registry_stores.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::OpenedKey;
using testing::TempRegistry;

// Each test runs on the fresh store of its TempRegistry.
class ForkTest : public TempRegistry {};

TEST_F(ForkTest, AChildUsesInheritedHandlesOnItsOwnConnection) {
  OpenedKey key;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Forked", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           key.out(), nullptr),
            ERROR_SUCCESS);
  const char parent_text[] = "parent";
  ASSERT_EQ(RegSetValueEx(key.get(), "parent", 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(parent_text), sizeof parent_text),
            ERROR_SUCCESS);
  // The child inherits the open handle and, by the test's name, must open its own connection when
  // it first uses it.
  const pid_t child = fork();
  if (child == 0) {
    const char child_text[] = "child";
    char back[16] = {};
    DWORD size = sizeof back;
    const bool ok =
        RegSetValueEx(key.get(), "child", 0, REG_SZ, reinterpret_cast<const BYTE*>(child_text),
                      sizeof child_text) == ERROR_SUCCESS &&
        RegQueryValueEx(key.get(), "parent", nullptr, nullptr, reinterpret_cast<BYTE*>(back),
                        &size) == ERROR_SUCCESS &&
        std::strcmp(back, "parent") == 0;
    // _exit skips atexit handlers and static destructors, so the child does not run the parent's
    // test teardown. Its exit status carries the result.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  char back[16] = {};
  DWORD size = sizeof back;
  // The parent reads back the child's write through its own same handle, so the write reached the
  // shared store.
  EXPECT_EQ(
      RegQueryValueEx(key.get(), "child", nullptr, nullptr, reinterpret_cast<BYTE*>(back), &size),
      ERROR_SUCCESS);
  EXPECT_STREQ(back, "child");
  // A separate Registry over the same directory checks that the store survived two processes
  // writing to it.
  Registry check(StoreLocations::in_directory(directory()));
  EXPECT_EQ(check.stores().user().check_integrity(), ERROR_SUCCESS);
}

}  // namespace
}  // namespace platform::registry
