// The fixed ids of the registry control's module. Never change a published id.
#pragma once

#include "platform/com/guid.h"

namespace controls::hivelor {

// Type library HivelorLib.
inline constexpr platform::com::Guid LIBID_HivelorLib{
    0xDDF6E1A1, 0x5C20, 0x4C6B, {0x9A, 0x61, 0x3E, 0x27, 0x4D, 0x18, 0x0B, 0x71}};
// Dispatch interface _DHivelor.
inline constexpr platform::com::Guid DIID__DHivelor{
    0xA3B4E5F6, 0x2B1C, 0x4E0A, {0x8D, 0x55, 0x41, 0xC2, 0x7E, 0x90, 0x13, 0x6A}};
// Event interface _DHivelorEvents.
inline constexpr platform::com::Guid DIID__DHivelorEvents{
    0x5D2A6B04, 0xF3B7, 0x42DA, {0xBE, 0x1A, 0x40, 0xEB, 0x95, 0x93, 0x97, 0x7B}};
// Class CHivelorCtrl, the coclass Registry.
inline constexpr platform::com::Guid CLSID_HivelorCtrl{
    0x0BBA65CE, 0x2DC3, 0x4D1F, {0xA5, 0x82, 0x07, 0x72, 0x28, 0x7D, 0xC2, 0xE3}};
// Class CHivelorPropPage.
inline constexpr platform::com::Guid CLSID_HivelorPropPage{
    0x70927927, 0x87BE, 0x4A98, {0xB2, 0xA8, 0x54, 0x3C, 0x51, 0x2B, 0xC3, 0xF2}};

inline constexpr const char* kHivelorProgId = "Hivelor.HivelorCtrl.1";
inline constexpr const char* kHivelorPageProgId = "Hivelor.HivelorPropPage.1";

}  // namespace controls::hivelor
