/*
 * Turns result codes into readable text for messages. A fixed table pairs each known code with the
 * name of its constant. describe_result scans the table in order and, when nothing matches, falls
 * back to the hexadecimal form alone.
 */
#include "platform/com/result.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace platform::com {

namespace {

struct NamedResult {
  HRESULT code;
  std::string_view name;
};

// Every code in the table is distinct, so at most one entry matches. A code added to the header is
// only named once it has an entry here as well.
constexpr std::array kNamedResults{
    NamedResult{S_OK, "S_OK"},
    NamedResult{S_FALSE, "S_FALSE"},
    NamedResult{E_NOTIMPL, "E_NOTIMPL"},
    NamedResult{E_NOINTERFACE, "E_NOINTERFACE"},
    NamedResult{E_POINTER, "E_POINTER"},
    NamedResult{E_ABORT, "E_ABORT"},
    NamedResult{E_FAIL, "E_FAIL"},
    NamedResult{E_UNEXPECTED, "E_UNEXPECTED"},
    NamedResult{E_ACCESSDENIED, "E_ACCESSDENIED"},
    NamedResult{E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    NamedResult{E_INVALIDARG, "E_INVALIDARG"},
    NamedResult{CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
    NamedResult{CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
    NamedResult{REGDB_E_READREGDB, "REGDB_E_READREGDB"},
    NamedResult{REGDB_E_WRITEREGDB, "REGDB_E_WRITEREGDB"},
    NamedResult{REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
    NamedResult{SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB"},
    NamedResult{SELFREG_E_CLASS, "SELFREG_E_CLASS"},
    NamedResult{CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
    NamedResult{CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
    NamedResult{CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
    NamedResult{DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
    NamedResult{DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
    NamedResult{DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
    NamedResult{DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
    NamedResult{DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
    NamedResult{DISP_E_BADINDEX, "DISP_E_BADINDEX"},
    NamedResult{DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
    NamedResult{TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND"},
    NamedResult{TYPE_E_LIBNOTREGISTERED, "TYPE_E_LIBNOTREGISTERED"},
    NamedResult{TYPE_E_CANTLOADLIBRARY, "TYPE_E_CANTLOADLIBRARY"},
};

}  // namespace

std::string describe_result(HRESULT result) {
  char hex[16];
  // The cast to unsigned prints a failure as its bit pattern, not as a negative number: E_FAIL
  // gives "0x80004005" and S_FALSE gives "0x00000001". The 11 characters this needs fit in the
  // 16-byte buffer.
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(result));
  for (const NamedResult& named : kNamedResults) {
    if (named.code == result) return std::string(named.name) + " (" + hex + ")";
  }
  return hex;
}

}  // namespace platform::com
