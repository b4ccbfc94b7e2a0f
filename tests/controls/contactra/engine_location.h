// The registry value the address book control reads to find its engine library, written by
// tests: HKEY_LOCAL_MACHINE\Software\Sylvarin\Address Book\7, "File Location".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry_api.h"

namespace test_support {

inline constexpr const char* kEngineKeyPath = "Software\\Sylvarin\\Address Book\\7";

// Names the engine library in the registry value the control reads.
inline void set_engine_location(const std::string& path) {
  namespace reg = platform::registry;
  reg::HKEY key = nullptr;
  ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath, 0, nullptr, 0,
                                reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
            reg::ERROR_SUCCESS);
  ASSERT_EQ(reg::RegSetValueEx(key, "File Location", 0, reg::REG_SZ,
                               reinterpret_cast<const reg::BYTE*>(path.c_str()),
                               static_cast<reg::DWORD>(path.size() + 1)),
            reg::ERROR_SUCCESS);
  reg::RegCloseKey(key);
}

}  // namespace test_support
