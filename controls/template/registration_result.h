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

// Runs one step; a step that throws (running out of memory too) has failed.
template <typename Step>
bool step_succeeded(Step& step) noexcept {
  try {
    return step();
  } catch (...) {
    return false;
  }
}

// Runs the two steps in order, the classes only after the type library succeeded, and answers
// one of the three codes the exports give: whatever goes wrong inside a step is that step's
// failure.
template <typename TypeLibraryStep, typename ClassesStep>
platform::com::HRESULT run_registration(TypeLibraryStep type_library_step,
                                        ClassesStep classes_step) noexcept {
  if (!step_succeeded(type_library_step)) return registration_result(false, false);
  return registration_result(true, step_succeeded(classes_step));
}

}  // namespace controls::control_template
