// The registry control module's resources and type library, as data.
#pragma once

#include "controls/template/module_definition.h"
#include "platform/com/type_library.h"

namespace controls::hivelor {

inline constexpr int kToolboxBitmap = 202;
inline constexpr int kIcon = 1;

const control_template::ModuleResources& hivelor_resources();
const platform::com::TypeLibraryDescription& hivelor_type_library();

}  // namespace controls::hivelor
