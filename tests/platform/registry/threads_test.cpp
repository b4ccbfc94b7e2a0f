// Several threads of one process on the process's handles, and a second connection of our own
// interface beside them: every call succeeds and every value reads back whole.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::numbered;
using testing::TempRegistry;

// Four threads each create, write, read back and close their own value under one shared key
// through the process's handles, while a fifth writes and reads through a separate Registry
// connection on the same temporary directory. Every check feeds one shared counter, which must be
// zero once all threads join.
class ThreadsTest : public TempRegistry {};

TEST_F(ThreadsTest, ThreadsShareHandlesAndStoresSafely) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  std::atomic<int> failures{0};
  // Shared by all five threads, so failures is atomic; a nonzero result or a mismatched read-back
  // each adds one.
  const auto count = [&](bool ok) {
    if (!ok) ++failures;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        HKEY key = nullptr;
        count(RegCreateKeyEx(HKEY_CURRENT_USER, "Threads\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr) == ERROR_SUCCESS);
        // Value names t0 to t3 keep threads apart; for t=2, round=5 the text is "thread 2 round
        // 5".
        const std::string text = numbered("thread ", t) + numbered(" round ", round);
        count(RegSetValueEx(key, numbered("t", t).c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD(text.size() + 1)) == ERROR_SUCCESS);
        char back[64] = {};
        DWORD size = sizeof back;
        count(RegQueryValueEx(key, numbered("t", t).c_str(), nullptr, nullptr,
                              reinterpret_cast<BYTE*>(back), &size) == ERROR_SUCCESS &&
              text == back);
        count(RegCloseKey(key) == ERROR_SUCCESS);
      }
    });
  }
  threads.emplace_back([&] {
    // A second connection on the same directory's stores, beside the process's handles.
    Registry own(StoreLocations::in_directory(directory()));
    for (int round = 0; round < kRounds; ++round) {
      count(own.set_string(Root::current_user, "Threads\\Own", "round", std::to_string(round)) ==
            ERROR_SUCCESS);
      std::string text;
      count(own.query_string(Root::current_user, "Threads\\Own", "round", text) == ERROR_SUCCESS &&
            text == std::to_string(round));
    }
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  char text[64] = {};
  DWORD size = sizeof text;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Threads\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key, "t3", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  // Thread 3's last round is kRounds - 1 = 39, so this is its final write, read back whole.
  EXPECT_STREQ(text, "thread 3 round 39");
  RegCloseKey(key);
}

}  // namespace
}  // namespace platform::registry
