// The entry points every control module exports, by name, with their call shapes. A module
// exports nothing else; each entry catches everything and answers with a result code.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"

namespace platform::com {

inline constexpr const char* kRegisterServerExport = "DllRegisterServer";
inline constexpr const char* kUnregisterServerExport = "DllUnregisterServer";
inline constexpr const char* kGetClassObjectExport = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowExport = "DllCanUnloadNow";
// Run once right after the module is loaded; a failure refuses the load.
inline constexpr const char* kModuleStartExport = "DllModuleStart";

using RegisterServerEntry = HRESULT (*)();
using UnregisterServerEntry = HRESULT (*)();
using GetClassObjectEntry = HRESULT (*)(const Guid& class_id, const Guid& interface_id,
                                        void** object);
using CanUnloadNowEntry = HRESULT (*)();
using ModuleStartEntry = HRESULT (*)();

}  // namespace platform::com
