// Result codes of every interface call and export, with the platform's values: success codes are
// zero or positive, failures have the top bit set.
#pragma once

#include <cstdint>
#include <string>

namespace platform::com {

using HRESULT = std::int32_t;

// Converts the unsigned bit pattern that codes are written in to the signed type. A pattern with
// the top bit set, such as 0x80004005, becomes negative, and that sign is what failed() tests.
constexpr HRESULT result_code(std::uint32_t value) {
  return static_cast<HRESULT>(value);
}

// Success is a pure sign test, so S_FALSE (1) succeeds as well; a caller that needs exactly S_OK
// must compare with it.
constexpr bool succeeded(HRESULT result) {
  return result >= 0;
}
constexpr bool failed(HRESULT result) {
  return result < 0;
}

inline constexpr HRESULT S_OK = 0;
// S_FALSE is a success code other than S_OK; succeeded() is true for it.
inline constexpr HRESULT S_FALSE = 1;

// Each failure code from here down is written with its top bit set, so every one is negative as an
// HRESULT and failed() holds for it.
inline constexpr HRESULT E_NOTIMPL = result_code(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = result_code(0x80004002);
inline constexpr HRESULT E_POINTER = result_code(0x80004003);
inline constexpr HRESULT E_ABORT = result_code(0x80004004);
inline constexpr HRESULT E_FAIL = result_code(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = result_code(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = result_code(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = result_code(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = result_code(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = result_code(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = result_code(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = result_code(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = result_code(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = result_code(0x80040154);
inline constexpr HRESULT SELFREG_E_TYPELIB = result_code(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = result_code(0x80040201);
inline constexpr HRESULT CO_E_CLASSSTRING = result_code(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = result_code(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = result_code(0x800401F9);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = result_code(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = result_code(0x80020003);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = result_code(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = result_code(0x80020006);
inline constexpr HRESULT DISP_E_OVERFLOW = result_code(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = result_code(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = result_code(0x8002000E);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = result_code(0x8002802B);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = result_code(0x8002801D);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = result_code(0x80029C4A);

// "SELFREG_E_CLASS (0x80040201)" for a known code, "0x80004005" style for any other.
std::string describe_result(HRESULT result);

}  // namespace platform::com
