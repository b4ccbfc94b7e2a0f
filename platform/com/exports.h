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
// After a refused start, the module's own words for why (empty when it has none); the text lives
// as long as the module stays loaded.
inline constexpr const char* kModuleStartMessageExport = "DllModuleStartMessage";

using RegisterServerEntry = HRESULT (*)();
using UnregisterServerEntry = HRESULT (*)();
using GetClassObjectEntry = HRESULT (*)(const Guid& class_id, const Guid& interface_id,
                                        void** object);
using CanUnloadNowEntry = HRESULT (*)();
using ModuleStartEntry = HRESULT (*)();
using ModuleStartMessageEntry = const char* (*)();

}  // namespace platform::com
