#include "controls/contactra/engine_binding.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/registry/registry_api.h"

namespace controls::contactra {

namespace reg = platform::registry;

namespace {

bool is_text_type(reg::DWORD type) {
  return type == reg::REG_SZ || type == reg::REG_EXPAND_SZ;
}

// Whether `size` bytes read into the zero-filled `buffer` leave a closed text in it: a writer may
// store a string without its closing zero, which the rest of the buffer then supplies. A value
// without a single byte leaves the buffer as it was, naming nothing.
bool fits_with_its_zero(const char* buffer, std::size_t buffer_size, std::size_t size) {
  if (size == 0) return false;
  return size < buffer_size || std::memchr(buffer, '\0', size) != nullptr;
}

}  // namespace

std::string GetEngineLibraryPath() {
  std::array<char, engine::kEnginePathBufferSize> path{};
  std::strncpy(path.data(), engine::kEngineDefaultFileName, path.size() - 1);
  std::array<char, engine::kEngineKeyBufferSize> key_name{};
  std::snprintf(key_name.data(), key_name.size(), engine::kEngineKeyFormat,
                engine::kEngineKeyParts[0], engine::kEngineKeyParts[1], engine::kEngineKeyParts[2]);
  reg::HKEY key = nullptr;
  if (reg::RegOpenKeyExA(reg::HKEY_LOCAL_MACHINE, key_name.data(), 0, reg::KEY_QUERY_VALUE, &key) ==
      reg::ERROR_SUCCESS) {
    // Read into a copy first: only a string that fits with its closing zero replaces the default.
    std::array<char, engine::kEnginePathBufferSize> value{};
    reg::DWORD type = reg::REG_NONE;
    reg::DWORD size = static_cast<reg::DWORD>(value.size());
    reg::LONG status = reg::RegQueryValueExA(key, engine::kEngineValueName, nullptr, &type,
                                             reinterpret_cast<reg::BYTE*>(value.data()), &size);
    reg::RegCloseKey(key);
    const bool read = status == reg::ERROR_SUCCESS && size <= value.size();
    if (read && is_text_type(type) && fits_with_its_zero(value.data(), value.size(), size)) {
      path = value;
    }
  }
  return std::string(path.data());
}

EngineModule LoadEngineLibrary(const std::string& path) {
  if (path.empty()) return nullptr;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetEngineProcAddress(EngineModule module, const char* name) {
  if (!module) return nullptr;
  return dlsym(module, name);
}

void FreeEngineLibrary(EngineModule module) {
  if (module) dlclose(module);
}

}  // namespace controls::contactra
