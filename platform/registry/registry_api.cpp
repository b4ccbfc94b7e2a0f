#include "platform/registry/registry_api.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/registry/handle_table.h"
#include "platform/registry/key_name.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_stores.h"

namespace platform::registry {

namespace {

constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericExecute = 0x20000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;
constexpr REGSAM kTreeDeleteRights = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
constexpr DWORD kKnownCreateOptions = REG_OPTION_OPEN_LINK;

// The access a handle gets for what was asked: generic rights become key rights, the view
// selectors are dropped, and MAXIMUM_ALLOWED gives all that the store allows.
REGSAM granted_access(REGSAM desired, bool may_write) {
  REGSAM access = desired & ~(kGenericRead | kGenericWrite | kGenericExecute | kGenericAll |
                              MAXIMUM_ALLOWED | KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  if (desired & kGenericRead) access |= KEY_READ;
  if (desired & kGenericWrite) access |= KEY_WRITE;
  if (desired & kGenericExecute) access |= KEY_EXECUTE;
  if (desired & kGenericAll) access |= KEY_ALL_ACCESS;
  if (desired & MAXIMUM_ALLOWED) access |= may_write ? KEY_ALL_ACCESS : KEY_READ;
  return access;
}

// The process's registry: its stores, found from the environment on first use, and its handles.
class ProcessRegistry {
 public:
  std::mutex mutex;
  HandleTable handles;

  RegistryStores& stores() {
    if (registry_ && owner_ != getpid()) leave_inherited_stores();
    if (!registry_) {
      registry_ = std::make_unique<Registry>(StoreLocations::from_environment());
      owner_ = getpid();
    }
    return registry_->stores();
  }

  void reopen() {
    handles = HandleTable{};
    if (registry_ && owner_ != getpid()) leave_inherited_stores();
    registry_.reset();
  }

 private:
  // A child of fork inherits its parent's SQLite connections, which only the parent may use or
  // close: the child sets them aside untouched and opens its own. Its handles stay valid, as
  // they name keys, not connections.
  void leave_inherited_stores() {
    static auto* const inherited = new std::vector<Registry*>;
    inherited->push_back(registry_.release());
  }

  std::unique_ptr<Registry> registry_;
  pid_t owner_ = 0;
};

ProcessRegistry& process_registry() {
  static ProcessRegistry registry;
  return registry;
}

// What a call works on: the key of a handle with the access it carries.
LONG key_of(ProcessRegistry& registry, HKEY hKey, OpenKey& key) {
  if (const std::optional<Root> root = root_of(hKey)) {
    key.access = KEY_ALL_ACCESS;
    return registry.stores().root_key(*root, key.key);
  }
  if (const OpenKey* open = registry.handles.find(hKey)) {
    key = *open;
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_HANDLE;
}

bool has_access(const OpenKey& key, REGSAM needed) {
  return (key.access & needed) == needed;
}

// Copies `bytes` to a buffer of `capacity` bytes with the size protocol of the query calls: too
// small a buffer gives ERROR_MORE_DATA and stays untouched; either way *size is the data's size.
// The capacity is read before the call writes anything, as the caller may pass one variable for
// both the type and the size.
LONG copy_out(std::span<const BYTE> bytes, BYTE* buffer, DWORD capacity, DWORD* size) {
  const DWORD needed = DWORD(bytes.size());
  *size = needed;
  if (capacity < needed) return ERROR_MORE_DATA;
  if (needed > 0) std::memcpy(buffer, bytes.data(), needed);
  return ERROR_SUCCESS;
}

// Copies a name with the character-count protocol of the enumeration calls: *count holds the
// buffer's size with the closing zero on the way in and the name's length without it on the way
// out.
LONG copy_name(std::string_view name, char* buffer, DWORD* count) {
  if (!buffer || !count) return ERROR_INVALID_PARAMETER;
  if (name.size() + 1 > *count) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  *count = DWORD(name.size());
  return ERROR_SUCCESS;
}

void clear_class(char* lpClass, DWORD* lpcchClass) {
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = '\0';
  if (lpcchClass) *lpcchClass = 0;
}

void clear_time(FILETIME* time) {
  if (time) *time = FILETIME{0, 0};
}

LONG open_below(ProcessRegistry& registry, const OpenKey& parent, const char* lpSubKey,
                REGSAM samDesired, bool create, PHKEY phkResult, DWORD* lpdwDisposition) {
  KeyPath path;
  if (LONG r = split_key_path(without_closing_separators(optional_text(lpSubKey)), path)) return r;
  RegistryStores& stores = registry.stores();
  OpenKey opened;
  bool created = false;
  LONG result = stores.open(parent.key, path, opened.key);
  if (create && result == ERROR_FILE_NOT_FOUND) {
    if (!has_access(parent, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    result = stores.create(parent.key, path, opened.key, created);
  }
  if (result != ERROR_SUCCESS) return result;
  const bool may_write = stores.may_write(opened.key);
  opened.access = granted_access(samDesired, may_write);
  if ((opened.access & kWriteRights) && !may_write) return ERROR_ACCESS_DENIED;
  *phkResult = registry.handles.add(std::move(opened));
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG open_key(HKEY hKey, const char* lpSubKey, REGSAM samDesired, bool create, PHKEY phkResult,
              DWORD* lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  ProcessRegistry& registry = process_registry();
  std::lock_guard lock(registry.mutex);
  OpenKey parent;
  const LONG found = key_of(registry, hKey, parent);
  if (found == ERROR_INVALID_HANDLE) return found;  // the caller's handle variable stays as it was
  *phkResult = nullptr;
  if (found != ERROR_SUCCESS) return found;
  return open_below(registry, parent, lpSubKey, samDesired, create, phkResult, lpdwDisposition);
}

// Runs `call` on the key a handle names, once it carries `needed`.
template <typename Call>
LONG with_key(HKEY hKey, REGSAM needed, Call&& call) {
  ProcessRegistry& registry = process_registry();
  std::lock_guard lock(registry.mutex);
  OpenKey key;
  if (LONG r = key_of(registry, hKey, key)) return r;
  if (!has_access(key, needed)) return ERROR_ACCESS_DENIED;
  return call(registry.stores(), key);
}

LONG query_value(RegistryStores& stores, const OpenKey& key, const char* lpValueName,
                 Value& value) {
  const std::string_view name = optional_text(lpValueName);
  if (LONG r = check_value_name(name)) return r;
  return stores.query_value(key.key, {}, name, value);
}

}  // namespace

LONG RegOpenKeyEx(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                  PHKEY phkResult) {
  if ((ulOptions & ~REG_OPTION_OPEN_LINK) != 0) return ERROR_INVALID_PARAMETER;
  return open_key(hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

LONG RegCreateKeyEx(HKEY hKey, const char* lpSubKey, DWORD /*Reserved*/, const char* /*lpClass*/,
                    DWORD dwOptions, REGSAM samDesired, void* /*lpSecurityAttributes*/,
                    PHKEY phkResult, DWORD* lpdwDisposition) {
  if ((dwOptions & ~kKnownCreateOptions) != 0) return ERROR_INVALID_PARAMETER;
  return open_key(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

LONG RegOpenKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult) {
  return open_key(hKey, lpSubKey, MAXIMUM_ALLOWED, false, phkResult, nullptr);
}

LONG RegCreateKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult) {
  return open_key(hKey, lpSubKey, MAXIMUM_ALLOWED, true, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey) {
  if (root_of(hKey)) return ERROR_SUCCESS;
  ProcessRegistry& registry = process_registry();
  std::lock_guard lock(registry.mutex);
  return registry.handles.remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY hKey) {
  PendingFlush pending;
  {
    ProcessRegistry& registry = process_registry();
    std::lock_guard lock(registry.mutex);
    OpenKey key;
    if (LONG r = key_of(registry, hKey, key)) return r;
    pending = registry.stores().begin_flush(key.key);
  }
  // The process's other calls go on while this one waits for its copy.
  return pending.wait();
}

LONG RegDeleteKey(HKEY hKey, const char* lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;  // "" names the key itself, NULL nothing
  KeyPath path;
  if (LONG r = split_key_path(optional_text(lpSubKey), path)) return r;
  return with_key(hKey, 0, [&](RegistryStores& stores, const OpenKey& key) {
    return stores.delete_key(key.key, path);
  });
}

LONG RegDeleteTree(HKEY hKey, const char* lpSubKey) {
  KeyPath path;
  if (LONG r = split_key_path(optional_text(lpSubKey), path)) return r;
  const bool empty_handle_key = path.empty();
  return with_key(hKey, empty_handle_key ? kTreeDeleteRights : 0,
                  [&](RegistryStores& stores, const OpenKey& key) {
                    return stores.delete_tree(key.key, path, empty_handle_key);
                  });
}

LONG RegDeleteValue(HKEY hKey, const char* lpValueName) {
  const std::string_view name = optional_text(lpValueName);
  if (LONG r = check_value_name(name)) return r;
  return with_key(hKey, KEY_SET_VALUE, [&](RegistryStores& stores, const OpenKey& key) {
    return stores.delete_value(key.key, {}, name);
  });
}

LONG RegQueryValueEx(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                     BYTE* lpData, DWORD* lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  const std::string_view name = optional_text(lpValueName);
  const DWORD capacity = lpcbData ? *lpcbData : 0;  // before lpType, which may be the same
  return with_key(hKey, KEY_QUERY_VALUE, [&](RegistryStores& stores, const OpenKey& key) {
    if (LONG r = check_value_name(name)) return r;
    if (!lpData) {
      // Type and size only: the data stays in the store. A missing value has size 0.
      ValueSize size;
      const LONG result = stores.query_value_size(key.key, {}, name, size);
      if (result == ERROR_FILE_NOT_FOUND && lpcbData) *lpcbData = 0;
      if (result != ERROR_SUCCESS) return result;
      if (lpType) *lpType = size.type;
      if (lpcbData) *lpcbData = size.size;
      return ERROR_SUCCESS;
    }
    Value value;
    if (LONG r = stores.query_value(key.key, {}, name, value)) return r;
    if (lpType) *lpType = value.type;
    return copy_out(value.data, lpData, capacity, lpcbData);
  });
}

LONG RegSetValueEx(HKEY hKey, const char* lpValueName, DWORD /*Reserved*/, DWORD dwType,
                   const BYTE* lpData, DWORD cbData) {
  const std::string_view name = optional_text(lpValueName);
  if (LONG r = check_value_name(name)) return r;
  if ((cbData > 0 && !lpData) || cbData > MAX_VALUE_DATA_BYTES) return ERROR_INVALID_PARAMETER;
  return with_key(hKey, KEY_SET_VALUE, [&](RegistryStores& stores, const OpenKey& key) {
    return stores.set_value(key.key, {}, name, dwType, std::span<const BYTE>(lpData, cbData));
  });
}

LONG RegQueryValue(HKEY hKey, const char* lpSubKey, char* lpData, LONG* lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  HKEY sub_key = nullptr;
  if (LONG r = RegOpenKeyEx(hKey, lpSubKey, 0, KEY_QUERY_VALUE, &sub_key)) return r;
  Value value;
  LONG result = with_key(sub_key, KEY_QUERY_VALUE, [&](RegistryStores& stores, const OpenKey& key) {
    return query_value(stores, key, "", value);
  });
  RegCloseKey(sub_key);
  if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;  // never set: the empty text
  if (result != ERROR_SUCCESS) return result;
  if (value.data.empty() || value.data.back() != 0) value.data.push_back(0);
  if (!lpcbData) return ERROR_SUCCESS;
  if (!lpData) {
    *lpcbData = LONG(value.data.size());
    return ERROR_SUCCESS;
  }
  DWORD size = 0;
  result = copy_out(value.data, reinterpret_cast<BYTE*>(lpData),
                    *lpcbData < 0 ? 0 : DWORD(*lpcbData), &size);
  *lpcbData = LONG(size);
  return result;
}

LONG RegSetValue(HKEY hKey, const char* lpSubKey, DWORD dwType, const char* lpData,
                 DWORD /*cbData*/) {
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  const std::size_t length = std::strlen(lpData) + 1;
  if (length > MAX_VALUE_DATA_BYTES) return ERROR_INVALID_PARAMETER;
  HKEY sub_key = nullptr;
  if (LONG r = RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                              nullptr, &sub_key, nullptr)) {
    return r;
  }
  const LONG result =
      RegSetValueEx(sub_key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData), DWORD(length));
  RegCloseKey(sub_key);
  return result;
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                  char* lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved) return ERROR_INVALID_PARAMETER;
  return with_key(hKey, KEY_ENUMERATE_SUB_KEYS, [&](RegistryStores& stores, const OpenKey& key) {
    std::string name;
    if (LONG r = stores.sub_key_at(key.key, dwIndex, name)) return r;
    if (LONG r = copy_name(name, lpName, lpcchName)) return r;
    clear_class(lpClass, lpcchClass);
    clear_time(lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKey(HKEY hKey, DWORD dwIndex, char* lpName, DWORD cchName) {
  DWORD count = cchName;
  return RegEnumKeyEx(hKey, dwIndex, lpName, &count, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                  DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) {
    return ERROR_INVALID_PARAMETER;
  }
  const DWORD capacity = lpcbData ? *lpcbData : 0;  // before lpType, which may be the same
  return with_key(hKey, KEY_QUERY_VALUE, [&](RegistryStores& stores, const OpenKey& key) {
    // Only a call with a data buffer reads the data; the others read the type and size alone.
    NamedValue entry;
    ValueSize size;
    if (LONG r = lpData ? stores.value_at(key.key, dwIndex, entry)
                        : stores.value_size_at(key.key, dwIndex, entry.name, size)) {
      return r;
    }
    if (lpData) size = ValueSize{entry.value.type, DWORD(entry.value.data.size())};
    // A name buffer too small still learns the value's type and data size.
    const LONG named = copy_name(entry.name, lpValueName, lpcchValueName);
    if (lpType) *lpType = size.type;
    if (named != ERROR_SUCCESS || !lpData) {
      if (lpcbData) *lpcbData = size.size;
      return named;
    }
    return copy_out(entry.value.data, lpData, capacity, lpcbData);
  });
}

LONG RegQueryInfoKey(HKEY hKey, char* lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                     DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                     DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                     DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) {
  if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  return with_key(hKey, KEY_QUERY_VALUE, [&](RegistryStores& stores, const OpenKey& key) {
    KeyCounts counts;
    if (LONG r = stores.count(key.key, {}, counts)) return r;
    const std::pair<DWORD*, DWORD> answers[] = {
        {lpcSubKeys, counts.sub_keys},
        {lpcbMaxSubKeyLen, counts.longest_sub_key},
        {lpcbMaxClassLen, 0},
        {lpcValues, counts.values},
        {lpcbMaxValueNameLen, counts.longest_value_name},
        {lpcbMaxValueLen, counts.longest_value_data},
        {lpcbSecurityDescriptor, 0},
    };
    for (const auto& [out, answer] : answers) {
      if (out) *out = answer;
    }
    clear_class(lpClass, lpcchClass);
    clear_time(lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

void ReopenProcessRegistry() {
  ProcessRegistry& registry = process_registry();
  std::lock_guard lock(registry.mutex);
  registry.reopen();
}

}  // namespace platform::registry
