// The open key handles of a process: each names a key and carries the access it was opened with.
// Handle values are never reused, so a closed handle stays invalid.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/registry/registry_stores.h"

namespace platform::registry {

struct OpenKey {
  KeyRef key;
  REGSAM access = 0;
};

class HandleTable {
 public:
  HKEY add(OpenKey key);
  // The open key a handle names, or null.
  const OpenKey* find(HKEY handle) const;
  bool remove(HKEY handle);
  std::size_t size() const { return keys_.size(); }

 private:
  // Above every 32-bit value, so no handle meets a predefined root.
  static constexpr std::uintptr_t kFirstHandle = std::uintptr_t{1} << 32;
  static constexpr std::uintptr_t kHandleStep = 8;

  std::unordered_map<std::uintptr_t, OpenKey> keys_;
  std::uintptr_t next_ = kFirstHandle;
};

}  // namespace platform::registry
