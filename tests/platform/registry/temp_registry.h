// A registry of its own for each test: a fresh temporary directory named by REGISTRY_DIR, with
// the process's handles and stores started over, removed again afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_api.h"
#include "tests/platform/registry/numbered.h"

namespace platform::registry::testing {

inline std::string make_temp_directory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/registry-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

class TempRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = make_temp_directory();
    ASSERT_FALSE(directory_.empty());
    setenv("REGISTRY_DIR", directory_.c_str(), 1);
    ReopenProcessRegistry();
  }

  void TearDown() override {
    ReopenProcessRegistry();  // a test may have moved REGISTRY_DIR below the directory
    unsetenv("REGISTRY_DIR");
    std::error_code ignored;
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    // A second pass catches a log file that a closing connection removed during the first.
    for (int pass = 0; pass < 2 && std::filesystem::exists(directory_, ignored); ++pass) {
      std::filesystem::remove_all(directory_, ignored);
    }
  }

  const std::string& directory() const { return directory_; }
  // The copy of the machine store that other users read, and its owner's private store.
  std::string machine_file() const { return directory_ + "/machine.sqlite"; }
  std::string private_machine_file() const { return directory_ + "/private/machine.sqlite"; }
  std::string user_file() const { return directory_ + "/user.sqlite"; }

 private:
  std::string directory_;
};

// A key opened for a test and closed at the end of the scope.
class OpenedKey {
 public:
  OpenedKey() = default;
  ~OpenedKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;

  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

inline std::vector<BYTE> bytes_of(std::string_view text) {
  return std::vector<BYTE>(text.begin(), text.end());
}

// Sets the default text value of the key at `path` below `root` (made if missing).
inline LONG set_text(HKEY root, const char* path, const std::string& text) {
  return RegSetValue(root, path, REG_SZ, text.c_str(), 0);
}

// Reads the default text value of the key at `path` below `root` (up to 63 bytes).
inline LONG read_text(HKEY root, const char* path, std::string& text) {
  char buffer[64] = {};
  LONG size = sizeof buffer;
  const LONG result = RegQueryValue(root, path, buffer, &size);
  text = buffer;
  return result;
}

// Adds `mib` values of 1 MiB each below HKEY_LOCAL_MACHINE\Software\Bulk, so that a copy of the
// machine store takes a while.
inline LONG add_bulk_to_machine_store(int mib) {
  const std::vector<BYTE> bulk(1 << 20, 0x5A);
  for (int value = 0; value < mib; ++value) {
    HKEY key = nullptr;
    if (LONG r = RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Bulk", 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr)) {
      return r;
    }
    const LONG set = RegSetValueEx(key, std::to_string(value).c_str(), 0, REG_BINARY, bulk.data(),
                                   DWORD(bulk.size()));
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) return set;
  }
  return ERROR_SUCCESS;
}

}  // namespace platform::registry::testing
