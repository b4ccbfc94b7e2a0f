// A fresh registry in a temporary directory for one test: REGISTRY_DIR points at it while the
// sandbox lives, and the process's registry is reopened on both ends.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry_api.h"

namespace test_support {

class RegistrySandbox {
 public:
  RegistrySandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "com-registry-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    directory_ = mkdtemp(buffer.data());
    setenv("REGISTRY_DIR", directory_.c_str(), 1);
    platform::registry::ReopenProcessRegistry();
  }
  ~RegistrySandbox() {
    platform::registry::ReopenProcessRegistry();
    unsetenv("REGISTRY_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  const std::string& directory() const { return directory_; }

  // Makes both store files writable by others, which the registry refuses as a whole: every
  // call then fails with ERROR_ACCESS_DENIED. restore_access() undoes it.
  void refuse_access() { set_store_modes(0666); }
  void restore_access() { set_store_modes(0600); }

 private:
  void set_store_modes(mode_t mode) {
    namespace reg = platform::registry;
    // Both files exist once each store has been written.
    reg::RegSetValue(reg::HKEY_CURRENT_USER, "Sandbox", reg::REG_SZ, "", 0);
    reg::RegSetValue(reg::HKEY_LOCAL_MACHINE, "Sandbox", reg::REG_SZ, "", 0);
    // The machine store's owner works on its private store, not on the copy others read.
    for (const char* file : {"/user.sqlite", "/private/machine.sqlite"}) {
      chmod((directory_ + file).c_str(), mode);
    }
    reg::ReopenProcessRegistry();
  }

  std::string directory_;
};

// Small registry reads for assertions.
inline bool key_exists(platform::registry::HKEY root, const std::string& path) {
  platform::registry::HKEY key = nullptr;
  if (platform::registry::RegOpenKeyEx(root, path.c_str(), 0, platform::registry::KEY_READ, &key) !=
      platform::registry::ERROR_SUCCESS) {
    return false;
  }
  platform::registry::RegCloseKey(key);
  return true;
}

inline std::vector<std::string> sub_keys(platform::registry::HKEY root, const std::string& path) {
  std::vector<std::string> names;
  platform::registry::HKEY key = nullptr;
  if (platform::registry::RegOpenKeyEx(root, path.c_str(), 0, platform::registry::KEY_READ, &key) !=
      platform::registry::ERROR_SUCCESS) {
    return names;
  }
  char name[256];
  for (platform::registry::DWORD i = 0; platform::registry::RegEnumKey(key, i, name, sizeof name) ==
                                        platform::registry::ERROR_SUCCESS;
       ++i) {
    names.emplace_back(name);
  }
  platform::registry::RegCloseKey(key);
  return names;
}

struct RawValue {
  platform::registry::DWORD type = 0;
  std::vector<platform::registry::BYTE> data;
};

inline std::optional<RawValue> read_value(platform::registry::HKEY root, const std::string& path,
                                          const std::string& name) {
  namespace reg = platform::registry;
  reg::HKEY key = nullptr;
  if (reg::RegOpenKeyEx(root, path.c_str(), 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS) {
    return std::nullopt;
  }
  RawValue value;
  reg::DWORD size = 0;
  reg::LONG status = reg::RegQueryValueEx(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  if (status == reg::ERROR_SUCCESS) {
    value.data.resize(size);
    status =
        reg::RegQueryValueEx(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    value.data.resize(size);
  }
  reg::RegCloseKey(key);
  if (status != reg::ERROR_SUCCESS) return std::nullopt;
  return value;
}

// A REG_SZ value's text without its closing zero.
inline std::optional<std::string> read_text(platform::registry::HKEY root, const std::string& path,
                                            const std::string& name) {
  auto value = read_value(root, path, name);
  if (!value) return std::nullopt;
  std::string text(value->data.begin(), value->data.end());
  return text.substr(0, text.find('\0'));
}

}  // namespace test_support
