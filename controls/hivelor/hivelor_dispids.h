// The registry control's DISPIDs: its properties and methods. What the members of its two
// enumerations stand for is in hivelor_enums.h.
#pragma once

#include "platform/com/dispatch.h"

namespace controls::hivelor {

namespace dispid {
inline constexpr platform::com::DispId String = 1;
inline constexpr platform::com::DispId Word = 2;
inline constexpr platform::com::DispId Boolean = 3;
inline constexpr platform::com::DispId Item = 4;
inline constexpr platform::com::DispId SubKey = 5;
inline constexpr platform::com::DispId HivelorDataType = 6;
inline constexpr platform::com::DispId RootKey = 7;
inline constexpr platform::com::DispId Read = 8;
inline constexpr platform::com::DispId PutString = 9;
inline constexpr platform::com::DispId PutWord = 10;
inline constexpr platform::com::DispId PutBoolean = 11;
inline constexpr platform::com::DispId CreateKey = 12;
inline constexpr platform::com::DispId DeleteKey = 13;
inline constexpr platform::com::DispId DeleteValue = 14;
}  // namespace dispid

}  // namespace controls::hivelor
