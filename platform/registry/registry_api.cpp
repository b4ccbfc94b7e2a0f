// First cut: the call shapes link; the store behind them follows in the next change.
#include "platform/registry/registry_api.h"

namespace platform::registry {

LONG RegOpenKeyEx(HKEY, const char*, DWORD, REGSAM, PHKEY) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegCreateKeyEx(HKEY, const char*, DWORD, const char*, DWORD, REGSAM, void*, PHKEY, DWORD*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegOpenKey(HKEY, const char*, PHKEY) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegCreateKey(HKEY, const char*, PHKEY) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegCloseKey(HKEY) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegDeleteKey(HKEY, const char*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegDeleteTree(HKEY, const char*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegDeleteValue(HKEY, const char*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegQueryValueEx(HKEY, const char*, DWORD*, DWORD*, BYTE*, DWORD*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegSetValueEx(HKEY, const char*, DWORD, DWORD, const BYTE*, DWORD) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegQueryValue(HKEY, const char*, char*, LONG*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegSetValue(HKEY, const char*, DWORD, const char*, DWORD) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegEnumKeyEx(HKEY, DWORD, char*, DWORD*, DWORD*, char*, DWORD*, FILETIME*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegEnumKey(HKEY, DWORD, char*, DWORD) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegEnumValue(HKEY, DWORD, char*, DWORD*, DWORD*, DWORD*, BYTE*, DWORD*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG RegQueryInfoKey(HKEY, char*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*,
                     DWORD*, FILETIME*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
void ReopenProcessRegistry() {}

}  // namespace platform::registry
