// A value as the registry keeps it: a type code and opaque bytes. Empty data is a value too.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry_api.h"

namespace platform::registry {

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// What a size-only query learns of a value: its type and how many bytes its data holds.
struct ValueSize {
  DWORD type = REG_NONE;
  DWORD size = 0;
};

struct NamedValue {
  std::string name;
  Value value;
};

}  // namespace platform::registry
