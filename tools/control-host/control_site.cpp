/*
 * Implements the host's site for one control. Notifications and events become text lines in
 * received_, and take_received hands them over. Dialog requests and Properties requests go to the
 * callbacks the host installed. Each callback runs inside a try, so a thrown exception becomes
 * E_UNEXPECTED instead of crossing the interface.
 */
#include "tools/control-host/control_site.h"

#include <new>

namespace tools::control_host {

namespace com = platform::com;

com::ComPtr<ControlSite> ControlSite::create() {
  return com::ComPtr<ControlSite>::attach(new ControlSite());
}

std::vector<std::string> ControlSite::take_received() {
  // Empties the buffer, so each line is returned only once.
  return std::exchange(received_, {});
}

com::HRESULT ControlSite::ShowPropertyFrame() noexcept {
  try {
    if (property_frame_) property_frame_();
    return com::S_OK;
  } catch (...) {
    return com::E_UNEXPECTED;
  }
}

com::HRESULT ControlSite::RunModalDialog(com::DialogModel& dialog, int* result) noexcept {
  if (!result) return com::E_POINTER;
  try {
    *result = dialog_runner_ ? dialog_runner_(dialog) : com::IDOK;
    return com::S_OK;
  } catch (...) {
    return com::E_UNEXPECTED;
  }
}

com::HRESULT ControlSite::OnChanged(com::DispId id) noexcept {
  try {
    // When no control is watched, the line names the DISPID by its number.
    std::string name = std::to_string(id);
    if (control_) control_->GetNameOfID(id, &name);
    received_.push_back("changed " + name);
    return com::S_OK;
  } catch (...) {
    return com::E_UNEXPECTED;
  }
}

com::HRESULT ControlSite::OnRequestEdit(com::DispId) noexcept {
  return com::S_OK;
}

com::HRESULT ControlSite::OnEvent(com::DispId, std::string_view name,
                                  std::span<const com::Variant>) noexcept {
  try {
    received_.push_back("event " + std::string(name));
    return com::S_OK;
  } catch (...) {
    return com::E_UNEXPECTED;
  }
}

}  // namespace tools::control_host
