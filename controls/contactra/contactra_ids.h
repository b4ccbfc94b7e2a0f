// The fixed ids of the address book control's module. Never change a published id.
#pragma once

#include "platform/com/guid.h"

namespace controls::contactra {

// Type library ContactraLib.
inline constexpr platform::com::Guid LIBID_ContactraLib{
    0x72FB68F7, 0x81EB, 0x4504, {0x9A, 0xF2, 0x04, 0x3A, 0x85, 0x85, 0xED, 0x6B}};
// Dispatch interface _DContactra.
inline constexpr platform::com::Guid DIID__DContactra{
    0xBF410644, 0xCE76, 0x457A, {0x8D, 0x35, 0xAA, 0x20, 0x4E, 0x3D, 0x8A, 0xDC}};
// Event interface _DContactraEvents.
inline constexpr platform::com::Guid DIID__DContactraEvents{
    0x3160B4A1, 0xDC5F, 0x493E, {0x88, 0x96, 0x86, 0x12, 0x06, 0xA4, 0x9C, 0xEA}};
// Class CContactraCtrl, the coclass OvAddressBook.
inline constexpr platform::com::Guid CLSID_ContactraCtrl{
    0xAFD59715, 0xEF1F, 0x4ADE, {0x8C, 0x2E, 0x6B, 0xAD, 0x61, 0x9E, 0x26, 0xB9}};
// Class CContactraPropPage, the Options page.
inline constexpr platform::com::Guid CLSID_ContactraPropPage{
    0x6CF5C580, 0x8020, 0x4450, {0xBC, 0xDF, 0x7E, 0x52, 0xE5, 0x66, 0xB2, 0x68}};
// Class OvSettPpg, the Settings page.
inline constexpr platform::com::Guid CLSID_OvSettPpg{
    0x5E0855AA, 0xAAC8, 0x427C, {0x9C, 0xD9, 0x6C, 0xDB, 0xDC, 0x76, 0xD4, 0x5D}};

inline constexpr const char* kContactraProgId = "Contactra.ContactraCtrl.1";
inline constexpr const char* kContactraPageProgId = "Contactra.ContactraPropPage.1";
inline constexpr const char* kSettingsPageProgId = "Contactra.OvSettPpg";

}  // namespace controls::contactra
