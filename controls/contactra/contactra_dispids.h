// The address book control's DISPIDs: its properties, methods and events. The values of its
// enumerations are in contactra_enums.h; the engine's option bits and the table of field tags are
// the engine interface's (controls/contactra/engine).
#pragma once

#include "platform/com/dispatch.h"

namespace controls::contactra {

// DISPIDs: the positions in the control's dispatch table.
namespace dispid {
inline constexpr platform::com::DispId DefaultListState = 1;
inline constexpr platform::com::DispId MultipleSelect = 2;
inline constexpr platform::com::DispId DrawBitmaps = 3;
inline constexpr platform::com::DispId EnableListClose = 4;
inline constexpr platform::com::DispId GenericList = 5;
inline constexpr platform::com::DispId ShowCloseButton = 6;
inline constexpr platform::com::DispId ShowExitButton = 7;
inline constexpr platform::com::DispId StartWithAddDialog = 8;
inline constexpr platform::com::DispId UseSavedPosition = 9;
inline constexpr platform::com::DispId UpdateFrequentlyUsedOnClose = 10;
inline constexpr platform::com::DispId UpdateFrequentlyUsedOnExit = 11;
inline constexpr platform::com::DispId EnableListOpen = 12;
inline constexpr platform::com::DispId TargetType = 13;
inline constexpr platform::com::DispId DialogCaption = 14;
inline constexpr platform::com::DispId CloseButtonText = 15;
inline constexpr platform::com::DispId DismissOnMail = 16;
inline constexpr platform::com::DispId DismissOnDial = 17;
inline constexpr platform::com::DispId DialButtonText = 18;
inline constexpr platform::com::DispId MailButtonText = 19;
inline constexpr platform::com::DispId ExitButtonText = 20;
inline constexpr platform::com::DispId CurrentAddressIndex = 21;
inline constexpr platform::com::DispId AddressBookName = 22;
inline constexpr platform::com::DispId AddressBookCount = 23;
inline constexpr platform::com::DispId CurrentAddressBookIndex = 24;
inline constexpr platform::com::DispId AddressCount = 25;
inline constexpr platform::com::DispId GetBoolFieldData = 26;
inline constexpr platform::com::DispId GetStringFieldData = 27;
inline constexpr platform::com::DispId GetLongFieldData = 28;
inline constexpr platform::com::DispId OpenDatabase = 29;
inline constexpr platform::com::DispId CloseDatabase = 30;
inline constexpr platform::com::DispId Execute = 31;
}  // namespace dispid

// The events of _DContactraEvents.
namespace event_dispid {
inline constexpr platform::com::DispId Dial = 1;
inline constexpr platform::com::DispId Mail = 2;
}  // namespace event_dispid

}  // namespace controls::contactra
