/*
 * Hands out handles as increasing integers cast to HKEY, and maps each handle back to its open
 * key.
 */
#include "platform/registry/handle_table.h"

#include <utility>

namespace platform::registry {

static_assert(sizeof(std::uintptr_t) >= 8, "handle values live above the 32-bit range");

HKEY HandleTable::add(OpenKey key) {
  // Values step by 8 from 2^32: the first key gets 0x100000000 and the next gets 0x100000008.
  const std::uintptr_t value = next_;
  next_ += kHandleStep;
  keys_.emplace(value, std::move(key));
  return reinterpret_cast<HKEY>(value);
}

const OpenKey* HandleTable::find(HKEY handle) const {
  const auto found = keys_.find(HandleValue(handle));
  return found == keys_.end() ? nullptr : &found->second;
}

bool HandleTable::remove(HKEY handle) {
  return keys_.erase(HandleValue(handle)) == 1;
}

}  // namespace platform::registry
