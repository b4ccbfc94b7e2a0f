// The result of a module's self-registration or unregistration from its two steps: the type
// library first, then the classes (which run only when the first step succeeded).
#pragma once

#include "platform/com/result.h"

namespace controls::control_template {

constexpr platform::com::HRESULT registration_result(bool type_library_done, bool classes_done) {
  if (!type_library_done) return platform::com::SELFREG_E_TYPELIB;
  if (!classes_done) return platform::com::SELFREG_E_CLASS;
  return platform::com::S_OK;
}

}  // namespace controls::control_template
