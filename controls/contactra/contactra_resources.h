// The address book control module's resources and type library, as data.
#pragma once

#include "controls/template/module_definition.h"
#include "platform/com/type_library.h"

namespace controls::contactra {

inline constexpr int kToolboxBitmap = 203;
inline constexpr int kIcon = 202;

// String ids.
inline constexpr int kOptionsPageTypeNameString = 2;
inline constexpr int kOptionsPageCaptionString = 100;
inline constexpr int kSettingsPageTypeNameString = 101;
inline constexpr int kSettingsPageCaptionString = 102;

// Dialog ids of the two pages.
inline constexpr int kOptionsPageDialog = 100;
inline constexpr int kSettingsPageDialog = 101;

const control_template::ModuleResources& contactra_resources();
const platform::com::TypeLibraryDescription& contactra_type_library();

}  // namespace controls::contactra
