// The registry with the platform's call shapes: names, argument order, handle values, type codes
// and error codes as the controls' code expects them, so that code reads line by line like code
// written against the platform. Every call is one transaction on the stores behind it (see
// registry.h for where they live and what they promise) and never throws.
//
// Text is UTF-8 (`const char*`). A NULL or "" sub key opens the key itself. Sizes are in bytes.
// The process-wide handle table and the stores it uses are opened on the first call; a test that
// moves REGISTRY_DIR calls ReopenProcessRegistry() to start over (it closes every open handle).
#pragma once

#include <cstdint>

namespace platform::registry {

// ---- Types -------------------------------------------------------------------------------------

struct HKEY__;         // never defined: a key handle is an opaque pointer-sized value
using HKEY = HKEY__*;  // NULL is no key
using PHKEY = HKEY*;
using LONG = std::int32_t;  // every call's result: ERROR_SUCCESS or an error code
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using REGSAM = DWORD;  // an access mask

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// ---- Predefined root keys
// ------------------------------------------------------------------------

namespace detail {
inline HKEY predefined_key(std::uintptr_t value) {
  return reinterpret_cast<HKEY>(value);
}
}  // namespace detail

inline const HKEY HKEY_CLASSES_ROOT = detail::predefined_key(0x80000000u);
inline const HKEY HKEY_CURRENT_USER = detail::predefined_key(0x80000001u);
inline const HKEY HKEY_LOCAL_MACHINE = detail::predefined_key(0x80000002u);
inline const HKEY HKEY_USERS = detail::predefined_key(0x80000003u);
inline const HKEY HKEY_PERFORMANCE_DATA = detail::predefined_key(0x80000004u);  // not served
inline const HKEY HKEY_CURRENT_CONFIG = detail::predefined_key(0x80000005u);
inline const HKEY HKEY_DYN_DATA = detail::predefined_key(0x80000006u);

// The numeric value of a handle, for tables and messages.
inline std::uintptr_t HandleValue(HKEY hKey) {
  return reinterpret_cast<std::uintptr_t>(hKey);
}

// ---- Error codes -------------------------------------------------------------------------------

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_CALL_NOT_IMPLEMENTED = 120;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
inline constexpr LONG ERROR_CHILD_MUST_BE_VOLATILE = 1021;

// ---- Value types -------------------------------------------------------------------------------

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_LINK = 6;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_RESOURCE_LIST = 8;
inline constexpr DWORD REG_FULL_RESOURCE_DESCRIPTOR = 9;
inline constexpr DWORD REG_RESOURCE_REQUIREMENTS_LIST = 10;
inline constexpr DWORD REG_QWORD = 11;
inline constexpr DWORD REG_QWORD_LITTLE_ENDIAN = 11;

// ---- Access rights -----------------------------------------------------------------------------

inline constexpr REGSAM DELETE = 0x00010000;
inline constexpr REGSAM READ_CONTROL = 0x00020000;
inline constexpr REGSAM WRITE_DAC = 0x00040000;
inline constexpr REGSAM WRITE_OWNER = 0x00080000;
inline constexpr REGSAM SYNCHRONIZE = 0x00100000;
inline constexpr REGSAM STANDARD_RIGHTS_REQUIRED = 0x000F0000;
inline constexpr REGSAM STANDARD_RIGHTS_READ = READ_CONTROL;
inline constexpr REGSAM STANDARD_RIGHTS_WRITE = READ_CONTROL;
inline constexpr REGSAM STANDARD_RIGHTS_ALL = 0x001F0000;
inline constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;

inline constexpr REGSAM KEY_READ =
    (STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE;
inline constexpr REGSAM KEY_WRITE =
    (STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ & ~SYNCHRONIZE;
inline constexpr REGSAM KEY_ALL_ACCESS =
    (STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
     KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &
    ~SYNCHRONIZE;

static_assert(KEY_READ == 0x20019);
static_assert(KEY_WRITE == 0x20006);
static_assert(KEY_ALL_ACCESS == 0xF003F);

// ---- Options and dispositions ------------------------------------------------------------------

inline constexpr DWORD REG_OPTION_RESERVED = 0x0000;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0000;
inline constexpr DWORD REG_OPTION_VOLATILE = 0x0001;  // refused: every key here is durable
inline constexpr DWORD REG_OPTION_CREATE_LINK = 0x0002;
inline constexpr DWORD REG_OPTION_BACKUP_RESTORE = 0x0004;
inline constexpr DWORD REG_OPTION_OPEN_LINK = 0x0008;

inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// ---- Limits ------------------------------------------------------------------------------------

inline constexpr DWORD MAX_KEY_NAME_BYTES = 255;        // one path component
inline constexpr DWORD MAX_KEY_DEPTH = 512;             // levels below a root
inline constexpr DWORD MAX_VALUE_NAME_BYTES = 16383;    // a value name
inline constexpr DWORD MAX_VALUE_DATA_BYTES = 1 << 20;  // one value's data (1 MiB)

// ---- Calls -------------------------------------------------------------------------------------

// Opens an existing key with the access asked for. ulOptions must be 0 (or REG_OPTION_OPEN_LINK,
// which is ignored). Generic rights become key rights and MAXIMUM_ALLOWED gives what the store
// allows; asking for a write right on a store this process may not write gives
// ERROR_ACCESS_DENIED. Closing '\' are dropped, however many ("Software\App\\" opens
// "Software\App"). Path faults: ERROR_BAD_PATHNAME for a leading or doubled '\' (a path of
// separators alone among them), ERROR_INVALID_PARAMETER for a name over 255 bytes or a key deeper
// than 512 levels. An invalid hKey gives ERROR_INVALID_HANDLE and leaves *phkResult as it was;
// every other failure sets it to NULL.
LONG RegOpenKeyEx(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                  PHKEY phkResult);

// Opens a key, creating it and every missing key on its path first, all in one transaction.
// lpClass and lpSecurityAttributes are accepted and ignored; lpdwDisposition may be NULL.
// Creating a key needs KEY_CREATE_SUB_KEY on hKey; opening an existing one does not.
LONG RegCreateKeyEx(HKEY hKey, const char* lpSubKey, DWORD Reserved, const char* lpClass,
                    DWORD dwOptions, REGSAM samDesired, void* lpSecurityAttributes, PHKEY phkResult,
                    DWORD* lpdwDisposition);

// The old short forms: full access where the store may be written, read access where not.
LONG RegOpenKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult);
LONG RegCreateKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult);

// Closes a handle; closing a predefined root is a successful no-op.
LONG RegCloseKey(HKEY hKey);

// Deletes the key lpSubKey names below hKey ("" deletes hKey's own key) together with its
// values; NULL gives ERROR_INVALID_PARAMETER. A key with sub keys is refused with
// ERROR_ACCESS_DENIED; a root never goes away. A closing '\' is a path fault here
// (ERROR_BAD_PATHNAME), unlike in opening and creating.
LONG RegDeleteKey(HKEY hKey, const char* lpSubKey);

// Deletes lpSubKey and everything below it; with NULL or "" it empties hKey (its values and sub
// keys) and keeps the key itself. Emptying through hKey needs DELETE, KEY_ENUMERATE_SUB_KEYS and
// KEY_QUERY_VALUE on it.
LONG RegDeleteTree(HKEY hKey, const char* lpSubKey);

// Value calls. NULL or "" names the key's unnamed (default) value.
LONG RegDeleteValue(HKEY hKey, const char* lpValueName);

// lpReserved must be NULL. With lpData NULL only the size (and type) are reported, without
// reading the data; a missing value then sets *lpcbData to 0. When *lpcbData is too small:
// ERROR_MORE_DATA, *lpcbData = the size needed, lpData untouched. *lpcbData is read before
// anything is written, so lpType may point to the same variable.
LONG RegQueryValueEx(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                     BYTE* lpData, DWORD* lpcbData);

// Creates or replaces a value with the given type and bytes (cbData 0 stores empty data).
LONG RegSetValueEx(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType,
                   const BYTE* lpData, DWORD cbData);

// The old forms on the unnamed value of a sub key, as text. RegQueryValue answers "" (one zero
// byte) for a key whose unnamed value was never set, and ERROR_FILE_NOT_FOUND for a missing key.
// RegSetValue creates the sub key when missing; dwType must be REG_SZ; cbData is ignored.
LONG RegQueryValue(HKEY hKey, const char* lpSubKey, char* lpData, LONG* lpcbData);
LONG RegSetValue(HKEY hKey, const char* lpSubKey, DWORD dwType, const char* lpData, DWORD cbData);

// Enumeration, in a stable order (first spelling kept). *lpcchName counts characters without the
// closing zero on the way out and the buffer size with it on the way in. Past the end:
// ERROR_NO_MORE_ITEMS. RegEnumValue reads only the entry it returns, its data only into a
// buffer; a name buffer too small gives ERROR_MORE_DATA and still reports the type and size.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                  char* lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime);
LONG RegEnumKey(HKEY hKey, DWORD dwIndex, char* lpName, DWORD cchName);
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                  DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);

// Counts and largest sizes of a key's sub keys and values; every out pointer may be NULL, but a
// class buffer needs its size (ERROR_INVALID_PARAMETER).
LONG RegQueryInfoKey(HKEY hKey, char* lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                     DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                     DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                     DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime);

// Returns once what was committed under hKey is on disk and seen by every other user: commits are
// durable when their call returns, and the machine store's owner publishes the copy other users
// read at once (otherwise within a second). ERROR_REGISTRY_IO_FAILED when that copy cannot be
// written (it is tried again later); any user but the owner has nothing to wait for.
LONG RegFlushKey(HKEY hKey);

// The 8-bit names the platform gives the same calls.
inline constexpr auto& RegOpenKeyExA = RegOpenKeyEx;
inline constexpr auto& RegCreateKeyExA = RegCreateKeyEx;
inline constexpr auto& RegOpenKeyA = RegOpenKey;
inline constexpr auto& RegCreateKeyA = RegCreateKey;
inline constexpr auto& RegDeleteKeyA = RegDeleteKey;
inline constexpr auto& RegDeleteTreeA = RegDeleteTree;
inline constexpr auto& RegDeleteValueA = RegDeleteValue;
inline constexpr auto& RegQueryValueExA = RegQueryValueEx;
inline constexpr auto& RegSetValueExA = RegSetValueEx;
inline constexpr auto& RegQueryValueA = RegQueryValue;
inline constexpr auto& RegSetValueA = RegSetValue;
inline constexpr auto& RegEnumKeyExA = RegEnumKeyEx;
inline constexpr auto& RegEnumKeyA = RegEnumKey;
inline constexpr auto& RegEnumValueA = RegEnumValue;
inline constexpr auto& RegQueryInfoKeyA = RegQueryInfoKey;

// Closes every open handle and the stores, so the next call finds them again from the
// environment (REGISTRY_DIR). For tests and for a process that changes its store location.
void ReopenProcessRegistry();

}  // namespace platform::registry
