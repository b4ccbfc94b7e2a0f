// What the members of the registry control's two enumerations stand for: a RootKey value names a
// predefined root key, a HivelorDataType value a registry value type.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/registry/registry_api.h"

namespace controls::hivelor {

// enumRootKey member n names the root key handle kRootKeyHandles[n]. 0x80000004 is not offered.
inline constexpr std::array<std::uint32_t, 6> kRootKeyHandles{
    0x80000000u,  // CLASSES_ROOT
    0x80000001u,  // CURRENT_USER
    0x80000002u,  // LOCAL_MACHINE
    0x80000003u,  // USERS
    0x80000005u,  // CURRENT_CONFIG
    0x80000006u,  // DYN_DATA
};

// enumType member n stores with the registry value type kValueTypeCodes[n]; from member 5 on the
// code is one less than the member.
inline constexpr std::array<platform::registry::DWORD, 12> kValueTypeCodes{
    platform::registry::REG_NONE,
    platform::registry::REG_SZ,
    platform::registry::REG_EXPAND_SZ,
    platform::registry::REG_BINARY,
    platform::registry::REG_DWORD,
    platform::registry::REG_DWORD_LITTLE_ENDIAN,
    platform::registry::REG_DWORD_BIG_ENDIAN,
    platform::registry::REG_LINK,
    platform::registry::REG_MULTI_SZ,
    platform::registry::REG_RESOURCE_LIST,
    platform::registry::REG_FULL_RESOURCE_DESCRIPTOR,
    platform::registry::REG_RESOURCE_REQUIREMENTS_LIST,
};

// The root key for a RootKey value; nothing outside 0 to 5 (tested as unsigned, so every
// negative value is outside).
inline std::optional<platform::registry::HKEY> root_key_for(std::int32_t root_key) {
  auto index = static_cast<std::uint32_t>(root_key);
  if (index >= kRootKeyHandles.size()) return std::nullopt;
  return reinterpret_cast<platform::registry::HKEY>(std::uintptr_t{kRootKeyHandles[index]});
}

// The value type for a HivelorDataType value; nothing outside 0 to 11.
inline std::optional<platform::registry::DWORD> value_type_for(std::int32_t data_type) {
  auto index = static_cast<std::uint32_t>(data_type);
  if (index >= kValueTypeCodes.size()) return std::nullopt;
  return kValueTypeCodes[index];
}

}  // namespace controls::hivelor
