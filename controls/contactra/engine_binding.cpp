/*
 * Works out where the engine library lives and binds to it. FindEngineLibrary presets a path
 * buffer to the default name and reads one registry value under HKEY_LOCAL_MACHINE into a separate
 * zero-filled copy. Only a text value that fits with its closing zero replaces the default, and
 * each outcome leaves a sentence in `source` for messages. GetEngineLibraryPath keeps just the
 * path. The load, lookup and free calls are thin dlopen, dlsym and dlclose wrappers that treat a
 * null module as no library.
 */
#include "controls/contactra/engine_binding.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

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
  // A zero-byte value is reported as empty by the caller.
  if (size == 0) return false;
  // With 260 bytes, a size of 259 or less leaves at least the last byte zero. A size of exactly
  // 260 needs a zero among the bytes read.
  return size < buffer_size || std::memchr(buffer, '\0', size) != nullptr;
}

std::string type_name(reg::DWORD type) {
  switch (type) {
    case reg::REG_NONE:
      return "none (REG_NONE)";
    case reg::REG_BINARY:
      return "binary (REG_BINARY)";
    case reg::REG_DWORD:
      return "number (REG_DWORD)";
    case reg::REG_DWORD_BIG_ENDIAN:
      return "big-endian number (REG_DWORD_BIG_ENDIAN)";
    case reg::REG_MULTI_SZ:
      return "text list (REG_MULTI_SZ)";
    default:
      return std::to_string(type);
  }
}

}  // namespace

EngineLibraryLocation FindEngineLibrary() {
  std::array<char, engine::kEnginePathBufferSize> path{};
  // Copies at most size - 1 bytes, so the last byte keeps the zero from the array's
  // value-initialisation.
  std::strncpy(path.data(), engine::kEngineDefaultFileName, path.size() - 1);
  std::array<char, engine::kEngineKeyBufferSize> key_name{};
  std::snprintf(key_name.data(), key_name.size(), engine::kEngineKeyFormat,
                engine::kEngineKeyParts[0], engine::kEngineKeyParts[1], engine::kEngineKeyParts[2]);
  const std::string value_name =
      std::string("\"") + engine::kEngineValueName + "\" in HKEY_LOCAL_MACHINE\\" + key_name.data();
  const std::string by_default = "the default name, found through the library search path, as ";
  std::string source = by_default + "there is no " + value_name;
  reg::HKEY key = nullptr;
  // When the key does not open, `source` keeps the "there is no" sentence.
  if (reg::RegOpenKeyExA(reg::HKEY_LOCAL_MACHINE, key_name.data(), 0, reg::KEY_QUERY_VALUE, &key) ==
      reg::ERROR_SUCCESS) {
    // Read into a copy first: only a string that fits with its closing zero replaces the default.
    std::array<char, engine::kEnginePathBufferSize> value{};
    reg::DWORD type = reg::REG_NONE;
    // Goes in as the copy's capacity and comes back as the value's length in bytes.
    reg::DWORD size = static_cast<reg::DWORD>(value.size());
    reg::LONG status = reg::RegQueryValueExA(key, engine::kEngineValueName, nullptr, &type,
                                             reinterpret_cast<reg::BYTE*>(value.data()), &size);
    // The key is closed before the checks; from here on only `value`, `type`, `size` and `status`
    // are used.
    reg::RegCloseKey(key);
    const bool read = status == reg::ERROR_SUCCESS && size <= value.size();
    // A success that reports more bytes than the buffer holds is treated like ERROR_MORE_DATA.
    if (status == reg::ERROR_MORE_DATA || (status == reg::ERROR_SUCCESS && !read)) {
      source = by_default + value_name + " is longer than " + std::to_string(value.size() - 1) +
               " bytes";
    } else if (read && !is_text_type(type)) {
      source = by_default + value_name + " is of type " + type_name(type) + ", not text (REG_SZ)";
    } else if (read && !fits_with_its_zero(value.data(), value.size(), size)) {
      // A 260-byte value with no zero in it is reported as longer than 259 bytes.
      source = by_default + value_name +
               (size == 0 ? " is empty"
                          : " is longer than " + std::to_string(value.size() - 1) + " bytes");
    } else if (read) {
      path = value;
      source = "named by " + value_name;
    } else if (status != reg::ERROR_FILE_NOT_FOUND) {
      source = by_default + value_name + " cannot be read (error " + std::to_string(status) + ")";
    }
  }
  // The string stops at the first zero, so the closing zero bounds the path.
  return {std::string(path.data()), std::move(source)};
}

std::string GetEngineLibraryPath() {
  return FindEngineLibrary().path;
}

EngineModule LoadEngineLibrary(const std::string& path, std::string* error) {
  // Refused before dlopen.
  if (path.empty()) {
    if (error) *error = "an empty path names no library";
    return nullptr;
  }
  // RTLD_NOW resolves every symbol now, so an unresolved dependency fails here rather than at a
  // later call. RTLD_LOCAL keeps the library's symbols out of later loads.
  EngineModule module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module && error) {
    // dlerror gives the last loader message and clears it, so it is read once.
    const char* reason = dlerror();
    *error = reason ? reason : "the loader gave no reason";
  }
  return module;
}

void* GetEngineProcAddress(EngineModule module, const char* name) {
  if (!module) return nullptr;
  return dlsym(module, name);
}

void FreeEngineLibrary(EngineModule module) {
  // Each dlclose undoes one dlopen; the library stays mapped while other loads remain.
  if (module) dlclose(module);
}

}  // namespace controls::contactra
